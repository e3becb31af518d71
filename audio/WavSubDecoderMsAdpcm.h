#pragma once
// Microsoft ADPCM (format 2), mono or stereo, with the coefficient pairs of the format
// extension.
#include "audio/AdpcmBlocks.h"
#include "audio/WavSubDecoderAdpcm.h"

class WavSubDecoderMsAdpcm : public WavSubDecoderAdpcm {
public:
    // The extension's room: cbSize, samplesPerBlock, the pair count and 256 pairs.
    static constexpr size_t ExtensionRoom = 1030;

    WavSubDecoderMsAdpcm(StreamCursorInterface* streamCursor, const WavHeader& header);

private:
    bool ReadExtension();
    int32_t DecodeBlock(size_t bytes) override;

    uint16_t samplesPerBlock = 0;
    int pairCount = 0;
    MsAdpcmCoefficients pairs[MsAdpcmMaxCoefficientPairs] = {};
};
