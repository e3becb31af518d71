/*
 * Delivers the bytes of a WAV file's data chunks as one continuous run of PCM frames, without
 * converting them. Decode and Seek share position, counted in frames over all chunks, and
 * chunkBytesRead, counted in bytes within the current chunk; both have to move together with the
 * stream cursor. Decode crosses chunk borders and, when looping, rewinds through Seek, and HasData
 * may also rewind a looping sound that has reached its end.
 */
#include "audio/WavSubDecoderPcm.h"

#include "audio/StreamInterface.h"

#include <algorithm>

namespace {
constexpr int32_t BitsPerByte = 8;
}

WavSubDecoderPcm::WavSubDecoderPcm(StreamCursorInterface* streamCursor, const WavHeader& header)
    : WavSubDecoder(streamCursor, header), frameBytes(channels * (bitsPerSample / BitsPerByte)),
      blockAlign(header.blockAlign) {
    // Integer division turns fewer than 8 bits per sample into a frame of 0 bytes, which ends
    // here, before the division below.
    if (frameBytes <= 0 || blockAlign <= 0) {
        Fail();
        return;
    }
    uint64_t dataBytes = 0;
    for (const WavDataChunk& chunk : header.dataChunks) dataBytes += chunk.size;
    totalFrames = int32_t(std::min<uint64_t>(dataBytes / uint64_t(frameBytes), INT32_MAX));
    NextDataChunk();
}

int32_t WavSubDecoderPcm::Decode(void* buffer, int32_t bytes) {
    if (!streamCursor || !buffer || frameBytes <= 0) return 0;
    if (chunkBytesRead >= chunkSize) NextDataChunk();
    bytes -= bytes % blockAlign;
    if (bytes <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t delivered = 0;
    // A restart from frame 0 that read nothing since the last one ends the call.
    bool progressed = true;
    auto restart = [&] {
        if (!loop || !progressed || Seek(0) != 0) {
            if (!loop) position = totalFrames;
            return false;
        }
        progressed = false;
        return true;
    };
    while (delivered < bytes) {
        const int32_t wanted = std::min(bytes - delivered, chunkSize - chunkBytesRead);
        const int32_t read = wanted > 0 ? streamCursor->Read(out + delivered, wanted) : 0;
        chunkBytesRead += read;
        delivered += read;
        if (read > 0) progressed = true;
        position += read / frameBytes;
        if (position >= totalFrames) {
            if (!restart()) break;
            continue;
        }
        if (chunkBytesRead < chunkSize) {
            // A truncated file: what came is all there is.
            if (read < wanted || read == 0) break;
            continue;
        }
        NextDataChunk();
        if (chunkSize == 0 && !restart()) break;
    }
    return delivered;
}

int32_t WavSubDecoderPcm::Seek(int32_t frame) {
    if (frame < 0 || frame > totalFrames || blockAlign <= 0) return -1;
    RestartChunks();
    NextDataChunk();
    position = 0;
    if (frame == 0) return 0;
    int32_t remaining = frame;
    while (chunkSize > 0 && chunkSize / blockAlign <= remaining) {
        const int32_t frames = chunkSize / blockAlign;
        position += frames;
        remaining -= frames;
        if (remaining == 0) {
            // The target is the border itself, so this chunk is marked as read and the next Decode
            // opens the one after it.
            chunkBytesRead = chunkSize;
            return 0;
        }
        NextDataChunk();
    }
    if (chunkSize == 0) return 0;
    position += remaining;
    // With chunks of 100 and 200 frames at 4 bytes each, frame 150 lies 50 frames into the second
    // chunk, 200 bytes past its start.
    chunkBytesRead = remaining * blockAlign;
    streamCursor->Seek(chunkBytesRead, SeekCurrent);
    return 0;
}

bool WavSubDecoderPcm::HasData() {
    if (!streamCursor) return false;
    if (position < totalFrames) return true;
    return loop && Seek(0) == 0 && position < totalFrames;
}
