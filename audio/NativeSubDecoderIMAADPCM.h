#pragma once
// The music player's read path for IMA-ADPCM segments (the WAVE format 0x11 block layout), up
// to 8 channels.
#include "audio/AdpcmBlocks.h"
#include "audio/NativeSubDecoderAdpcm.h"

class NativeSubDecoderIMAADPCM : public NativeSubDecoderAdpcm {
public:
    // Refuses channel counts outside 1 to 8 and blocks too small for their headers.
    NativeSubDecoderIMAADPCM(StreamCursorInterface* streamCursor, const NativeMusicFile& file,
                             PlaylistSet& playlists);

protected:
    int32_t DecodeBlock(const uint8_t* raw, size_t bytes, int16_t* out, int32_t maxFrames) override;

private:
    ImaChannelState states[ImaMaxChannels];
};
