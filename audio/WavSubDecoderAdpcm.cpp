/*
 * Turns ADPCM blocks into 16-bit frames for callers that ask for any number of bytes. ReadBlock
 * fetches one block and has the derived class decode it into blockBuffer; Decode copies frames
 * from there and fetches again when the buffer is drained. Seek lands on a block's start, decodes
 * that block and skips to the frame inside it. A derived constructor must call Start first, as
 * Decode and Seek refuse to work while framesPerBlock is 0.
 */
#include "audio/WavSubDecoderAdpcm.h"

#include "audio/AdpcmBlocks.h"
#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t OutputBits = 16;
constexpr int32_t SampleBytes = 2;
// Room beyond blockAlign * 2 samples for a last, partial pass decoded whole.
constexpr int32_t SpareSamplesPerChannel = 8;
} // namespace

WavSubDecoderAdpcm::WavSubDecoderAdpcm(StreamCursorInterface* streamCursor, const WavHeader& header)
    : WavSubDecoder(streamCursor, header), blockAlign(header.blockAlign) {
    bitsPerSample = OutputBits;
    // Capped so that a huge count does not turn negative in the cast.
    totalFrames = int32_t(std::min<uint32_t>(header.factSampleCount, INT32_MAX));
}

void WavSubDecoderAdpcm::WarnOddBlock(int32_t headerBytesPerChannel) const {
    WarnAdpcmBlockSize(blockAlign, headerBytesPerChannel, channels);
}

void WavSubDecoderAdpcm::Start(int32_t frames) {
    if (!streamCursor || channels <= 0 || blockAlign <= 0 || frames <= 0) {
        Fail();
        return;
    }
    framesPerBlock = frames;
    NextDataChunk();
    // Taken right after the chunk walk has placed the cursor, as Seek counts its block offsets
    // from here.
    dataStart = streamCursor->Tell();
    blockBuffer.assign(size_t(blockAlign) * 2 + size_t(channels) * SpareSamplesPerChannel, 0);
    rawBlock.assign(size_t(blockAlign), 0);
}

void WavSubDecoderAdpcm::ReadBlock() {
    // The last block may be short: with a chunk of 1000 bytes and blocks of 512, the second read
    // asks for 488.
    const int32_t wanted = std::min(blockAlign, chunkSize - blockBytesConsumed);
    const int32_t read = wanted > 0 ? streamCursor->Read(rawBlock.data(), wanted) : 0;
    blockBytesConsumed += std::max(read, 0);
    const int32_t maxFrames = int32_t(blockBuffer.size()) / channels;
    blockFrames = read > 0 ? std::min(DecodeBlock(size_t(read)), maxFrames) : 0;
    // Drops frames past the total. This needs framePosition to be the block's first frame, which
    // is why Seek sets it before calling ReadBlock.
    blockFrames = std::max(0, std::min(blockFrames, totalFrames - framePosition));
    blockReadIndex = 0;
}

bool WavSubDecoderAdpcm::AtEnd() const {
    return framePosition >= totalFrames ||
           (blockBytesConsumed >= chunkSize && blockReadIndex >= blockFrames);
}

int32_t WavSubDecoderAdpcm::Decode(void* buffer, int32_t bytes) {
    if (!streamCursor || !buffer || channels <= 0 || framesPerBlock <= 0) return 0;
    // Whole frames only: 10 bytes of stereo give 2 frames, and 8 is returned.
    const int32_t frames = bytes / (channels * SampleBytes);
    if (frames <= 0) return 0;
    auto* out = static_cast<int16_t*>(buffer);
    int32_t delivered = 0;
    bool progressed = true;
    while (delivered < frames) {
        if (AtEnd()) {
            // The flag stops an endless loop: if a rewind leads straight back to the end with no
            // frame copied, the call finishes.
            if (!loop || !progressed || Seek(0) != 0) break;
            progressed = false;
            continue;
        }
        if (blockReadIndex >= blockFrames) {
            ReadBlock();
            // A block that yields nothing ends the call.
            if (blockFrames == 0) break;
        }
        const int32_t n = std::min(blockFrames - blockReadIndex, frames - delivered);
        std::memcpy(out + size_t(delivered) * size_t(channels),
                    blockBuffer.data() + size_t(blockReadIndex) * size_t(channels),
                    size_t(n) * size_t(channels) * SampleBytes);
        framePosition += n;
        blockReadIndex += n;
        delivered += n;
        progressed = true;
    }
    return delivered * channels * SampleBytes;
}

int32_t WavSubDecoderAdpcm::Seek(int32_t frame) {
    if (!streamCursor || framesPerBlock <= 0 || frame < 0 || frame >= totalFrames) return -1;
    // With 505 frames per block, frame 1000 is in block 1: framePosition becomes 505, the read
    // index 495, and their sum 1000.
    const int32_t block = frame / framesPerBlock;
    const int64_t blockOffset = int64_t(block) * blockAlign;
    if (blockOffset > chunkSize) return -1;
    blockBytesConsumed = int32_t(blockOffset);
    streamCursor->Seek(int32_t(dataStart + blockOffset), SeekStart);
    framePosition = block * framesPerBlock;
    ReadBlock();
    blockReadIndex = std::min(frame - block * framesPerBlock, blockFrames);
    // Counted from the frame itself, so the frames left before totalFrames stay exact.
    framePosition += blockReadIndex;
    return 0;
}

bool WavSubDecoderAdpcm::HasData() {
    if (!streamCursor) return false;
    // When looping, this query moves the position: it rewinds and decodes the first block, so the
    // next Decode starts at frame 0.
    if (loop && AtEnd()) Seek(0);
    if (framePosition >= totalFrames) return false;
    if (blockBytesConsumed < chunkSize) return true;
    return blockReadIndex < blockFrames;
}
