/*
 * Holds what the WAVE sub-decoders share: the walk over the parsed data chunks and the cleared
 * parameters that mark a failed decoder. The header is kept by reference, so it must outlive the
 * decoder.
 */
#include "audio/WavSubDecoder.h"

#include "audio/StreamInterface.h"

#include <cstring>

namespace {
constexpr uint32_t ChunkHeaderBytes = 8;
}

bool WavHeader::IsWave() const {
    return std::memcmp(riffTag, "RIFF", 4) == 0 && std::memcmp(waveTag, "WAVE", 4) == 0;
}

WavSubDecoder::WavSubDecoder(StreamCursorInterface* streamCursor, const WavHeader& header)
    : streamCursor(streamCursor), header(header), channels(header.channels),
      sampleRate(int32_t(header.sampleRate)), bitsPerSample(header.bitsPerSample) {}

void WavSubDecoder::NextDataChunk() {
    if (!streamCursor) return;
    const int32_t next = currentChunk + 1;
    if (next >= int32_t(header.dataChunks.size())) {
        // Parking at the chunk count keeps further calls on this path.
        currentChunk = int32_t(header.dataChunks.size());
        chunkSize = 0;
        return;
    }
    currentChunk = next;
    const WavDataChunk& chunk = header.dataChunks[size_t(next)];
    // The recorded offset is the chunk header's: 36 puts the data at 44.
    streamCursor->Seek(int32_t(chunk.offset + ChunkHeaderBytes), SeekStart);
    chunkSize = int32_t(chunk.size);
    chunkBytesRead = 0;
}

void WavSubDecoder::Fail() {
    channels = 0;
    sampleRate = 0;
    bitsPerSample = 0;
    totalFrames = 0;
}
