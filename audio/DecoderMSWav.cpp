/*
 * Turns a WAVE file into PCM by walking its chunks once and handing the sample data to a
 * sub-decoder picked by the format tag. The walk fills a WavHeader owned by the decoder; cursors
 * made later reuse it and build their own sub-decoder over the stream cursor they are given. Chunk
 * sizes come from the file, so moves past a chunk body are checked against the stream's size.
 * After construction the cursor forwards Decode, Seek, HasData and SetLoop to the sub-decoder. A
 * cursor whose setup stopped early keeps channels at 0 and yields no data.
 */
#include "audio/DecoderMSWav.h"

#include "audio/SonraBytes.h"
#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"
#include "audio/WavSubDecoderIma.h"
#include "audio/WavSubDecoderMsAdpcm.h"
#include "audio/WavSubDecoderPcm.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t ChunkHeaderBytes = 8;
constexpr int32_t FormTypeBytes = 4;
constexpr int32_t FactBytes = 4;
constexpr int NoSubDecoderLine = 77;
constexpr int DecodeLine = 98;
constexpr int SeekLine = 109;
constexpr int SetLoopLine = 119;

bool IsTag(const uint8_t* id, const char* tag) {
    return std::memcmp(id, tag, 4) == 0;
}

// Skips a chunk body; false when that would leave the stream.
bool Skip(StreamCursorInterface* cursor, uint32_t bytes) {
    // Added in 64 bits because a chunk size can reach 4294967295, which would not fit a 32-bit
    // sum. A target that passes the check is no larger than the stream's size, so the later cast
    // loses nothing.
    const int64_t target = int64_t(cursor->Tell()) + bytes;
    if (target > cursor->GetStream()->GetSize()) return false;
    return bytes == 0 || cursor->Seek(int32_t(target), SeekStart) == 0;
}

// Reads the "fmt " body; under 16 bytes it is refused (the format stays unplayable).
bool ReadFormat(WavHeader& header, StreamCursorInterface* cursor, uint32_t size) {
    header.fmtOffset = uint32_t(cursor->Tell());
    // A short chunk is skipped with the format fields untouched, and the walk goes on; a later fmt
    // chunk can still fill them.
    if (size < WavHeader::FormatBytes) return Skip(cursor, size);
    uint8_t body[WavHeader::FormatBytes];
    if (cursor->Read(body, int32_t(sizeof body)) != int32_t(sizeof body)) return false;
    header.formatTag = SonraU16(body);
    header.channels = SonraU16(body + 2);
    header.sampleRate = SonraU32(body + 4);
    header.byteRate = SonraU32(body + 8);
    header.blockAlign = SonraU16(body + 12);
    header.bitsPerSample = SonraU16(body + 14);
    return Skip(cursor, size - WavHeader::FormatBytes);
}

// Reads the fact count and skips the rest of a longer chunk.
bool ReadFact(WavHeader& header, StreamCursorInterface* cursor, uint32_t size) {
    if (size < uint32_t(FactBytes)) return Skip(cursor, size);
    uint8_t count[FactBytes];
    if (cursor->Read(count, FactBytes) != FactBytes) return false;
    header.factSampleCount = SonraU32(count);
    return Skip(cursor, size - FactBytes);
}

// Records a data chunk, its size bounded by the bytes the stream has.
bool AddData(WavHeader& header, StreamCursorInterface* cursor, uint32_t size) {
    const int32_t dataStart = cursor->Tell();
    // A size larger than the file is cut to what is left: with the body at 44 in a 1000-byte
    // stream, a claimed 2000 becomes 956.
    const uint32_t available = uint32_t(std::max(cursor->GetStream()->GetSize() - dataStart, 0));
    const uint32_t bounded = std::min(size, available);
    // dataSize keeps only the last data chunk's size, whereas dataChunks gathers them in file
    // order. The stored offset is that of the chunk header, 8 bytes before the body: 36 for a body
    // at 44.
    header.dataSize = bounded;
    header.dataChunks.push_back({uint32_t(dataStart - ChunkHeaderBytes), bounded});
    return Skip(cursor, bounded);
}
} // namespace

bool DecoderMSWav::ParseChunks(WavHeader& header, StreamCursorInterface* cursor) {
    if (!cursor || !cursor->GetStream()) return false;
    // The walk moves the caller's cursor, so its position is put back at the end whatever was
    // found.
    const int32_t remembered = cursor->Tell();
    cursor->Seek(0, SeekStart);
    bool riff = false;
    while (!cursor->EndOfStream()) {
        // RIFF pads chunks to even offsets: a 5-byte body starting at 20 ends at 25, and the next
        // header is at 26.
        if (cursor->Tell() % 2 != 0 && !Skip(cursor, 1)) break;
        uint8_t chunk[ChunkHeaderBytes];
        if (cursor->Read(chunk, ChunkHeaderBytes) != ChunkHeaderBytes) break;
        const uint32_t size = SonraU32(chunk + 4);
        bool walked = true;
        if (IsTag(chunk, "RIFF")) {
            std::memcpy(header.riffTag, chunk, 4);
            header.riffSize = size;
            // Only the form type is read, not the whole body, because the chunks that follow lie
            // inside RIFF; stepping over its size would miss them.
            walked = cursor->Read(header.waveTag, FormTypeBytes) == FormTypeBytes;
            riff = true;
        } else if (IsTag(chunk, "fmt ")) {
            std::memcpy(header.fmtTag, chunk, 4);
            header.fmtSize = size;
            walked = ReadFormat(header, cursor, size);
        } else if (IsTag(chunk, "fact")) {
            std::memcpy(header.factTag, chunk, 4);
            header.factSize = size;
            walked = ReadFact(header, cursor, size);
        } else if (IsTag(chunk, "data")) {
            std::memcpy(header.dataTag, chunk, 4);
            walked = AddData(header, cursor, size);
        } else {
            walked = Skip(cursor, size);
        }
        // A file starts with its RIFF header; a chunk running past the end ends the walk.
        if (!riff || !walked) break;
    }
    cursor->Seek(remembered, SeekStart);
    return true;
}

bool DecoderMSWav::EnsureParsed(StreamCursorInterface* streamCursor) {
    if (!parsePending) return true;
    if (!ParseChunks(header, streamCursor)) return false;
    // Cleared after one walk even when no playable format was found, so later cursors see the same
    // header and do not walk again.
    parsePending = false;
    return true;
}

DecoderCursorInterface* DecoderMSWav::CreateCursor(StreamCursorInterface* streamCursor) {
    return new DecoderMSWavCursor(this, streamCursor);
}

DecoderMSWavCursor::DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    if (!decoder->EnsureParsed(streamCursor)) return;
    const WavHeader& header = decoder->GetHeader();
    if (header.IsWave()) {
        switch (header.formatTag) {
        case WavFormatPcm:
            subDecoder = std::make_unique<WavSubDecoderPcm>(streamCursor, header);
            break;
        case WavFormatImaAdpcm:
            subDecoder = std::make_unique<WavSubDecoderIma>(streamCursor, header);
            break;
        case WavFormatMsAdpcm:
            subDecoder = std::make_unique<WavSubDecoderMsAdpcm>(streamCursor, header);
            break;
        default:
            break;
        }
    }
    // Reached both for a header that is not WAVE and for a format tag with no sub-decoder.
    if (!subDecoder) {
        SonraAssertFailed("DecoderMSWavCursor", NoSubDecoderLine,
                          "Could not initialize MSWav subdecoder\n");
        return;
    }
    // Zero channels, rate, bits or length all make the data unplayable.
    if (subDecoder->Channels() <= 0 || subDecoder->SampleRate() <= 0 ||
        subDecoder->BitsPerSample() <= 0)
        return;
    params = {subDecoder->Channels(), subDecoder->SampleRate(), subDecoder->BitsPerSample(),
              subDecoder->TotalFrames()};
}

// Defined here because the header only forward-declares WavSubDecoder, and unique_ptr needs the
// complete type to delete it.
DecoderMSWavCursor::~DecoderMSWavCursor() = default;

int32_t DecoderMSWavCursor::Decode(void* buffer, int32_t bytes) {
    if (!subDecoder) {
        SonraAssertFailed("Decode", DecodeLine, "Not MSWav subdecoder, cannot decode\n\n");
        return 0;
    }
    return params.channels > 0 ? subDecoder->Decode(buffer, bytes) : 0;
}

int32_t DecoderMSWavCursor::Seek(int32_t frame) {
    if (!subDecoder) {
        SonraAssertFailed("Seek", SeekLine, "Not MSWav subdecoder, cannot Seek\n\n");
        return -1;
    }
    return params.channels > 0 ? subDecoder->Seek(frame) : -1;
}

bool DecoderMSWavCursor::HasData() {
    return subDecoder && params.channels > 0 && subDecoder->HasData();
}

void DecoderMSWavCursor::SetLoop(bool on) {
    if (!subDecoder) {
        SonraAssertFailed("SetLoop", SetLoopLine, "Not MSWav subdecoder, cannot SetLoop\n\n");
        return;
    }
    // The sub-decoder is told of the loop setting; the base class's loop flag is not updated.
    subDecoder->SetLoop(on);
}

DecoderInterface* CreateDecoderMSWav(const void*) {
    return new DecoderMSWav();
}
