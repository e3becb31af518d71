/*
 * Reads PCM by turning frame positions into byte offsets, with no decoding step between segment
 * and output.
 */
#include "audio/NativeSubDecoderPCM.h"

#include <algorithm>
#include <limits>

NativeSubDecoderPCM::NativeSubDecoderPCM(StreamCursorInterface* streamCursor,
                                         const NativeMusicFile& file, PlaylistSet& playlists)
    : NativeSubDecoder(streamCursor, file, playlists, 0) {}

// The product is taken in 64 bits: at 4 bytes a frame, frame 600000000 gives 2400000000, which is
// clamped to 2147483647 instead of wrapping negative.
int32_t NativeSubDecoderPCM::FrameToByte(int32_t frame) const {
    return int32_t(
        std::clamp<int64_t>(int64_t(frame) * frameSize, 0, std::numeric_limits<int32_t>::max()));
}

int32_t NativeSubDecoderPCM::ReadFrames(PlaybackLayer& layer, int16_t* out, int32_t frames) {
    const int64_t offset = int64_t(layer.framePosition) * frameSize;
    // A frameSize of 0 has to stop here, because the result below is divided by it.
    if (frameSize <= 0 || offset > std::numeric_limits<int32_t>::max()) return 0;
    const int64_t bytes =
        std::min<int64_t>(int64_t(frames) * frameSize, std::numeric_limits<int32_t>::max());
    return ReadSegmentBytes(layer.segment, int32_t(offset), out, int32_t(bytes)) / frameSize;
}
