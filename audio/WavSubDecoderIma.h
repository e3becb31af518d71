#pragma once
// IMA ADPCM (format 0x11), up to 8 channels.
#include "audio/AdpcmBlocks.h"
#include "audio/WavSubDecoderAdpcm.h"

class WavSubDecoderIma : public WavSubDecoderAdpcm {
public:
    WavSubDecoderIma(StreamCursorInterface* streamCursor, const WavHeader& header);

private:
    int32_t DecodeBlock(size_t bytes) override;

    ImaChannelState states[ImaMaxChannels];
};
