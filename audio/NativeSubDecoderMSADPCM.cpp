/*
 * Checks the format of an MS-ADPCM file, sizes the shared block buffers from the samples per block
 * it states, and decodes each block with the coefficient pairs stored in the file.
 */
#include "audio/NativeSubDecoderMSADPCM.h"

#include "audio/AdpcmBlocks.h"
#include "audio/SonraLog.h"

NativeSubDecoderMSADPCM::NativeSubDecoderMSADPCM(StreamCursorInterface* streamCursor,
                                                 const NativeMusicFile& file,
                                                 PlaylistSet& playlists)
    : NativeSubDecoderAdpcm(streamCursor, file, playlists) {
    const int32_t channels = format.channels;
    // A missing extension counts as 0 samples per block, so the check below refuses it together
    // with a stated 0.
    const int32_t framesPerBlock = file.hasAdpcmExtension ? file.adpcmExtension.samplesPerBlock : 0;
    if (channels <= 0 || channels > MsAdpcmMaxChannels || framesPerBlock == 0 ||
        format.blockSize < MsAdpcmHeaderBytesPerChannel * channels) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag,
                            "Native MS-ADPCM music of %d channels, block size %d and %d samples "
                            "per block refused\n",
                            int(format.channels), int(format.blockSize), int(framesPerBlock));
        Refuse();
        return;
    }
    WarnOddBlock(MsAdpcmHeaderBytesPerChannel);
    SetBlockLayout(framesPerBlock);
}

int32_t NativeSubDecoderMSADPCM::DecodeBlock(const uint8_t* raw, size_t bytes, int16_t* out,
                                             int32_t maxFrames) {
    // The pairs are read from file on each call, so file has to outlive the decoder.
    const NativeAdpcmExtension& extension = file.adpcmExtension;
    return DecodeMsAdpcmBlock(raw, bytes, format.channels, extension.pairs.data(),
                              int(extension.pairs.size()), out, maxFrames);
}
