/*
 * Checks the format of an IMA-ADPCM file, sizes the shared block buffers from its block size and
 * hands each raw block to the IMA decoder.
 */
#include "audio/NativeSubDecoderIMAADPCM.h"

#include "audio/SonraLog.h"

NativeSubDecoderIMAADPCM::NativeSubDecoderIMAADPCM(StreamCursorInterface* streamCursor,
                                                   const NativeMusicFile& file,
                                                   PlaylistSet& playlists)
    : NativeSubDecoderAdpcm(streamCursor, file, playlists) {
    const int32_t channels = format.channels;
    // Also catches a format the base constructor has already emptied, since its channel count is
    // then 0.
    if (channels <= 0 || channels > ImaMaxChannels ||
        format.blockSize < ImaHeaderBytesPerChannel * channels) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag,
                            "Native IMA-ADPCM music of %d channels and block size %d refused\n",
                            int(format.channels), int(format.blockSize));
        Refuse();
        return;
    }
    WarnOddBlock(ImaHeaderBytesPerChannel);
    // The frame count follows from block size and channels, so no format extension is read from
    // the file.
    SetBlockLayout(ImaBlockFrames(size_t(format.blockSize), channels));
}

int32_t NativeSubDecoderIMAADPCM::DecodeBlock(const uint8_t* raw, size_t bytes, int16_t* out,
                                              int32_t maxFrames) {
    return DecodeImaBlock(raw, bytes, format.channels, states, out, maxFrames);
}
