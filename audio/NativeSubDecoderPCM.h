#pragma once
// The music player's read path for 16-bit little-endian interleaved PCM segments.
#include "audio/NativeSubDecoder.h"

class NativeSubDecoderPCM : public NativeSubDecoder {
public:
    NativeSubDecoderPCM(StreamCursorInterface* streamCursor, const NativeMusicFile& file,
                        PlaylistSet& playlists);

protected:
    int32_t ReadFrames(PlaybackLayer& layer, int16_t* out, int32_t frames) override;
    int32_t FrameToByte(int32_t frame) const override;
};
