/*
 * Serves frames out of decoded ADPCM blocks, so that consecutive reads from one block decode it
 * once. ReadFrames turns a layer's frame position into a block number and an offset, has Load read
 * and decode the block when the slot holds another, and copies from the slot. A variant must call
 * SetBlockLayout before any audio can be read; until then samplesPerBlock is 0 and ReadFrames
 * returns 0.
 */
#include "audio/NativeSubDecoderAdpcm.h"

#include "audio/AdpcmBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

NativeSubDecoderAdpcm::NativeSubDecoderAdpcm(StreamCursorInterface* streamCursor,
                                             const NativeMusicFile& file, PlaylistSet& playlists)
    : NativeSubDecoder(streamCursor, file, playlists, NativeDecodingSlots) {}

void NativeSubDecoderAdpcm::SetBlockLayout(int32_t framesPerBlock) {
    if (framesPerBlock <= 0 || format.blockSize <= 0 || frameSize <= 0) {
        Refuse();
        return;
    }
    samplesPerBlock = framesPerBlock;
    rawBlock.assign(size_t(format.blockSize), 0);
    for (DecodedBlock& slot : slots)
        slot.samples.assign(size_t(framesPerBlock) * size_t(format.channels), 0);
}

void NativeSubDecoderAdpcm::WarnOddBlock(int32_t headerBytesPerChannel) const {
    WarnAdpcmBlockSize(format.blockSize, headerBytesPerChannel, format.channels);
}

void NativeSubDecoderAdpcm::Reset() {
    // The sample buffers stay allocated; clearing the tags is enough to force a fresh decode.
    for (DecodedBlock& slot : slots) slot.segment = slot.block = -1;
    NativeSubDecoder::Reset();
}

int32_t NativeSubDecoderAdpcm::FrameToByte(int32_t frame) const {
    if (samplesPerBlock <= 0 || frame < 0) return 0;
    return int32_t(std::min<int64_t>(int64_t(frame / samplesPerBlock) * format.blockSize,
                                     std::numeric_limits<int32_t>::max()));
}

bool NativeSubDecoderAdpcm::Load(DecodedBlock& slot, int32_t segment, int32_t block) {
    // Untagged first, because a failed decode may already have overwritten the samples, which must
    // not pass for the old block.
    slot.segment = slot.block = -1;
    const int64_t offset = int64_t(block) * format.blockSize;
    if (offset > std::numeric_limits<int32_t>::max()) return false;
    const int32_t bytes =
        ReadSegmentBytes(segment, int32_t(offset), rawBlock.data(), int32_t(rawBlock.size()));
    if (bytes <= 0) return false;
    // Cuts the padding of the last block: a segment of 1000 frames with 505 per block leaves 495
    // for block 1. A block past the end leaves 0 or less and fails below.
    const int64_t left =
        int64_t(file.segments[size_t(segment)].length) - int64_t(block) * samplesPerBlock;
    const int32_t frames = int32_t(std::min<int64_t>(
        DecodeBlock(rawBlock.data(), size_t(bytes), slot.samples.data(), samplesPerBlock), left));
    if (frames <= 0) return false;
    slot.segment = segment;
    slot.block = block;
    slot.frames = frames;
    return true;
}

int32_t NativeSubDecoderAdpcm::ReadFrames(PlaybackLayer& layer, int16_t* out, int32_t frames) {
    if (samplesPerBlock <= 0 || layer.framePosition < 0 || layer.segment < 0 ||
        size_t(layer.segment) >= file.segments.size())
        return 0;
    const bool ownSlot = layer.slot >= 0 && layer.slot < NativeDecodingSlots;
    DecodedBlock& slot = slots[ownSlot ? size_t(layer.slot) : SpareSlot];
    const int32_t block = layer.framePosition / samplesPerBlock;
    if ((slot.segment != layer.segment || slot.block != block) && !Load(slot, layer.segment, block))
        return 0;
    const int32_t offset = layer.framePosition - block * samplesPerBlock;
    if (offset >= slot.frames) return 0;
    // Stops at the block's end, and RunLayer asks again for the rest. At frame 1200 with 505
    // frames per block, block 2 is used from offset 190 and gives at most 315 frames.
    const int32_t count = std::min(frames, slot.frames - offset);
    std::memcpy(out, slot.samples.data() + size_t(offset) * size_t(format.channels),
                size_t(count) * size_t(frameSize));
    return count;
}
