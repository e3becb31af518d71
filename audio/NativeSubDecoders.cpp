/*
 * Maps the format tag in a music file's header to a newly built decoder, which the caller owns.
 * The three formats get the same cursor, file and playlists, and another tag gives null, so the
 * result needs a check before use.
 */
#include "audio/NativeSubDecoders.h"

#include "audio/NativeSubDecoderIMAADPCM.h"
#include "audio/NativeSubDecoderMSADPCM.h"
#include "audio/NativeSubDecoderPCM.h"

std::unique_ptr<NativeSubDecoder> MakeNativeSubDecoder(StreamCursorInterface* streamCursor,
                                                       const NativeMusicFile& file,
                                                       PlaylistSet& playlists) {
    switch (file.header.format.formatTag) {
    case NativePcmFormat:
        return std::make_unique<NativeSubDecoderPCM>(streamCursor, file, playlists);
    case NativeImaAdpcmFormat:
        return std::make_unique<NativeSubDecoderIMAADPCM>(streamCursor, file, playlists);
    case NativeMsAdpcmFormat:
        return std::make_unique<NativeSubDecoderMSADPCM>(streamCursor, file, playlists);
    default:
        return nullptr;
    }
}
