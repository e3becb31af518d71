/*
 * Supplies the IMA block decoder that the shared ADPCM code calls for each block it has read.
 */
#include "audio/WavSubDecoderIma.h"

WavSubDecoderIma::WavSubDecoderIma(StreamCursorInterface* streamCursor, const WavHeader& header)
    : WavSubDecoderAdpcm(streamCursor, header) {
    // Checked before any decoding because states has room for ImaMaxChannels entries.
    if (channels <= 0 || channels > ImaMaxChannels) {
        Fail();
        return;
    }
    WarnOddBlock(ImaHeaderBytesPerChannel);
    Start(ImaBlockFrames(size_t(blockAlign), channels));
}

int32_t WavSubDecoderIma::DecodeBlock(size_t bytes) {
    return DecodeImaBlock(rawBlock.data(), bytes, channels, states, blockBuffer.data(),
                          int32_t(blockBuffer.size()) / channels);
}
