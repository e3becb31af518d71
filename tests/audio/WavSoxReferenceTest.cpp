// WAVE ADPCM files from sox's encoders and from ours decode sample for sample as sox decodes
// them.
#include "audio/DecoderMSWav.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/support/TempDir.h"
#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
// Where the engine's decoding first differs from sox's, for a readable failure. Sox also plays
// the padding of the last block past the fact count; the engine stops at the count.
std::string FirstDifference(const std::vector<int16_t>& engine, const std::vector<int16_t>& sox) {
    // The index counts samples, not frames. Sox may have more: with 5000 engine samples that all
    // agree and 5050 from sox the answer is "same". An empty engine result would pass too, so the
    // length check in EngineDecoding has to catch that case.
    size_t i = 0;
    while (i < engine.size() && i < sox.size() && engine[i] == sox[i]) ++i;
    if (i == engine.size() && i <= sox.size()) return "same";
    return "sizes " + std::to_string(engine.size()) + " and " + std::to_string(sox.size()) +
           ", first difference at " + std::to_string(i);
}

constexpr uint32_t Rate = 22050;
// With the blocks used below, 505 IMA frames each, 5000 frames are nine blocks and 455 frames, so
// 50 frames of padding follow the sound. MS blocks of 500 come out even.
constexpr int FrameCount = 5000;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The shell reports a missing program and a failed conversion alike with a status other than 0, so
// both give false.
bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Built from a range, so zero bytes inside the file do not cut the text short.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<int16_t> Tone(int channels) {
    std::vector<int16_t> samples;
    for (int i = 0; i < FrameCount; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(int16_t(15000 * std::sin(i * (0.02 + 0.01 * c)) + (i * 31 % 200)));
    return samples;
}

// Decodes the file to its end; its length must be the fact count.
std::vector<int16_t> EngineDecoding(const std::vector<uint8_t>& file) {
    // The stream borrows the bytes, so file must outlive it; a temporary passed as the argument
    // lives until the call is over.
    StreamMemoryBufferParams params{file.data(), int32_t(file.size()), false, false};
    StreamMemoryBuffer stream(&params);
    DecoderMSWav decoder;
    StreamCursorInterface* streamCursor = stream.CreateCursor();
    DecoderCursorInterface* cursor = decoder.CreateCursor(streamCursor);
    std::vector<int16_t> out, chunk(1024);
    // 2048 bytes fill the 1024 samples of chunk exactly. got is in bytes, hence the halving.
    for (int32_t got; (got = cursor->Decode(chunk.data(), 2048)) > 0;)
        out.insert(out.end(), chunk.begin(), chunk.begin() + got / 2);
    // Must come before the cursor is destroyed, since the channel count is read from it. A wrong
    // length is recorded as a failure, and the samples still go back for the comparison.
    EXPECT_EQ(out.size(), size_t(FrameCount) * size_t(cursor->GetTrackParams().channels));
    decoder.DestroyCursor(cursor);
    stream.DestroyCursor(streamCursor);
    return out;
}

std::vector<int16_t> SoxDecoding(const TempDir& dir, const std::string& wav) {
    const std::string raw = dir.File("sox.raw");
    // Asks for headerless signed 16-bit samples, low byte first, which the loop below relies on. A
    // failed run gives an empty vector. Later calls write to the same sox.raw, so it is read at
    // once.
    if (!RunQuietly("sox " + wav + " -t raw -e signed-integer -b 16 -L " + raw)) return {};
    const std::vector<uint8_t> bytes = FileBytes(raw);
    std::vector<int16_t> samples;
    // Joins two bytes into a sample: 0x34, 0x12 become 0x1234, and 0xFF, 0xFF become -1 through
    // the cast. A single byte left at the end is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(int16_t(bytes[i] | (bytes[i + 1] << 8)));
    return samples;
}
} // namespace

TEST(WavSoxReference, AdpcmFromSoxAndFromOursDecodeLikeSox) {
    // Without sox there is nothing to compare with, so the test is skipped instead of failing.
    if (!RunQuietly("sox --version")) GTEST_SKIP() << "sox is missing";
    TempDir dir;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<int16_t> tone = Tone(channels);
        const std::string pcm =
            dir.Write("pcm.wav", AsText(WavWriter()
                                            .Fmt(WavWriter::Pcm(uint16_t(channels), Rate, 16))
                                            .Data(Pcm16Bytes(tone))
                                            .Build()));
        for (const char* coding : {"ima-adpcm", "ms-adpcm"}) {
            SCOPED_TRACE(coding);
            const std::string encoded = dir.File(std::string(coding) + ".wav");
            ASSERT_TRUE(RunQuietly("sox " + pcm + " -e " + coding + " " + encoded));
            const std::vector<int16_t> reference = SoxDecoding(dir, encoded);
            // Stops here if sox could not decode its own file; an empty reference would otherwise
            // look like a mistake of the engine.
            ASSERT_FALSE(reference.empty());
            EXPECT_EQ(FirstDifference(EngineDecoding(FileBytes(encoded)), reference), "same");
        }
        // 256 bytes per channel keep the frames per block equal for mono and stereo: 505 for IMA
        // and 500 for MS.
        const int blockAlign = 256 * channels;
        const std::string ima = dir.Write(
            "ours_ima.wav",
            AsText(WavWriter()
                       .Fmt(WavWriter::Ima(uint16_t(channels), Rate, uint16_t(blockAlign)))
                       .Fact(FrameCount)
                       .Data(EncodeIma(tone, channels, blockAlign).bytes)
                       .Build()));
        const std::string ms = dir.Write(
            "ours_ms.wav",
            AsText(WavWriter()
                       .Fmt(WavWriter::MsAdpcm(uint16_t(channels), Rate, uint16_t(blockAlign)))
                       .Fact(FrameCount)
                       .Data(EncodeMsAdpcm(tone, channels, blockAlign).bytes)
                       .Build()));
        // If sox refuses our file its result is empty, and the text then reports sizes that
        // differ, with the first difference at 0.
        EXPECT_EQ(FirstDifference(EngineDecoding(FileBytes(ima)), SoxDecoding(dir, ima)), "same");
        EXPECT_EQ(FirstDifference(EngineDecoding(FileBytes(ms)), SoxDecoding(dir, ms)), "same");
    }
}
