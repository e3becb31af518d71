/*
 * Assembles a WAVE file in two stages. The format builders fill in a Format, and Fmt, Fact and
 * Data turn their input into bodies that all pass through Chunk, which appends to one buffer in
 * call order. Build then puts the RIFF header in front of that buffer without changing it, so it
 * can be called again with another size.
 */
#include "tools/lib/WavWriter.h"

#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/StreamWriter.h"

#include <iterator>

namespace {
constexpr uint16_t PcmTag = 1;
constexpr uint16_t MsAdpcmTag = 2;
constexpr uint16_t ImaTag = 0x11;
constexpr uint16_t AdpcmBits = 4;
constexpr uint32_t WaveTagBytes = 4;
constexpr uint16_t ImaCbSize = 2;

std::vector<uint8_t> Bytes(const StreamWriter& out) {
    return out.Data();
}
} // namespace

WavWriter::Format WavWriter::Pcm(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample) {
    Format format;
    format.formatTag = PcmTag;
    format.channels = channels;
    format.sampleRate = sampleRate;
    // A block is one sample for each channel: 16-bit stereo gives 2 * (16 / 8) = 4 bytes, and at
    // 22050 Hz a byte rate of 88200.
    format.blockAlign = uint16_t(channels * (bitsPerSample / 8));
    format.byteRate = sampleRate * format.blockAlign;
    format.bitsPerSample = bitsPerSample;
    return format;
}

WavWriter::Format WavWriter::Ima(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign) {
    Format format{ImaTag, channels, sampleRate, 0, blockAlign, AdpcmBits, {}};
    StreamWriter extension;
    extension.U16(ImaCbSize);
    extension.U16(uint16_t(ImaFramesPerBlock(blockAlign, channels)));
    format.extension = Bytes(extension);
    return format;
}

WavWriter::Format WavWriter::MsAdpcm(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign) {
    Format format{MsAdpcmTag, channels, sampleRate, 0, blockAlign, AdpcmBits, {}};
    StreamWriter extension;
    const uint16_t pairs = uint16_t(std::size(StandardMsAdpcmPairs));
    // The size excludes its own two bytes: 4 for the frame and pair counts, then 4 for each pair,
    // so seven pairs give 32.
    extension.U16(uint16_t(4 + 4 * pairs));
    extension.U16(uint16_t(MsAdpcmFramesPerBlock(blockAlign, channels)));
    extension.U16(pairs);
    for (const auto& pair : StandardMsAdpcmPairs) {
        extension.S16(pair[0]);
        extension.S16(pair[1]);
    }
    format.extension = Bytes(extension);
    return format;
}

WavWriter& WavWriter::Chunk(const std::string& id, const std::vector<uint8_t>& body,
                            std::optional<uint32_t> statedSize) {
    StreamWriter out;
    // Four bytes are read whatever the length of id, so it must hold at least four characters.
    out.Bytes(id.data(), 4);
    out.U32(statedSize.value_or(uint32_t(body.size())));
    out.Bytes(body.data(), body.size());
    // The pad byte keeps the next chunk on an even offset but is not counted in the size field: a
    // 3-byte body states 3 and takes up 4.
    if (body.size() % 2) out.U8(0);
    chunks.insert(chunks.end(), out.Data().begin(), out.Data().end());
    return *this;
}

WavWriter& WavWriter::Fmt(const Format& format) {
    StreamWriter body;
    body.U16(format.formatTag);
    body.U16(format.channels);
    body.U32(format.sampleRate);
    body.U32(format.byteRate);
    body.U16(format.blockAlign);
    body.U16(format.bitsPerSample);
    body.Bytes(format.extension.data(), format.extension.size());
    return Chunk("fmt ", body.Data());
}

WavWriter& WavWriter::Fact(uint32_t frames, size_t extraBytes) {
    StreamWriter body;
    body.U32(frames);
    for (size_t i = 0; i < extraBytes; ++i) body.U8(0xEE);
    return Chunk("fact", body.Data());
}

WavWriter& WavWriter::Data(const std::vector<uint8_t>& bytes) {
    return Chunk("data", bytes);
}

std::vector<uint8_t> WavWriter::Build(std::optional<uint32_t> riffSize) const {
    StreamWriter out;
    out.Bytes("RIFF", 4);
    // The size leaves out the 8 bytes of "RIFF" and the size itself: 36 bytes of chunks give 40 in
    // a 48-byte file.
    out.U32(riffSize.value_or(uint32_t(chunks.size()) + WaveTagBytes));
    out.Bytes("WAVE", 4);
    out.Bytes(chunks.data(), chunks.size());
    return out.Data();
}

std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples) {
    StreamWriter out;
    for (int16_t sample : samples) out.S16(sample);
    return out.Data();
}

std::vector<uint8_t> Pcm8Bytes(const std::vector<uint8_t>& samples) {
    return samples;
}
