#pragma once
// The music player's read path for MS-ADPCM segments: blocks of 1 or 2 channels with the
// file's own samples per block and coefficient pairs.
#include "audio/NativeSubDecoderAdpcm.h"

class NativeSubDecoderMSADPCM : public NativeSubDecoderAdpcm {
public:
    // Refuses a file without its MS-ADPCM record, more than 2 channels, a samples-per-block of 0
    // and blocks too small for their headers.
    NativeSubDecoderMSADPCM(StreamCursorInterface* streamCursor, const NativeMusicFile& file,
                            PlaylistSet& playlists);

protected:
    int32_t DecodeBlock(const uint8_t* raw, size_t bytes, int16_t* out, int32_t maxFrames) override;
};
