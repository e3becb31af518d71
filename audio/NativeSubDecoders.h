#pragma once
// Chooses the music player's read path by the file's format tag.
#include "audio/NativeSubDecoder.h"

#include <memory>

// Null for a format tag without a read path.
std::unique_ptr<NativeSubDecoder> MakeNativeSubDecoder(StreamCursorInterface* streamCursor,
                                                       const NativeMusicFile& file,
                                                       PlaylistSet& playlists);
