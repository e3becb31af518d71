// A native interactive-music file: the chunk walk and its checks, then a deep copy of the
// playlists played through and undone, as a cursor does.
#include "audio/NativeMusicParser.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
constexpr int StepsPerPlaylist = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StreamMemoryBufferParams params{data, int32_t(size), false, false};
    StreamMemoryBuffer stream(&params);
    if (StreamCursorInterface* cursor = stream.CreateCursor()) {
        NativeMusicFile file;
        if (ParseNativeMusicFile(*cursor, file)) {
            PlaylistSet playlists = file.playlists;
            for (int32_t playlist = 0; playlist < playlists.Count(); ++playlist) {
                playlists.Reset(playlist);
                for (int step = 0; step < StepsPerPlaylist; ++step) {
                    playlists.Peek(playlist);
                    if (!playlists.GetEntry(playlist, NextPlaylistEntry, 0)) break;
                    if (step % 5 == 0) playlists.Restore(playlist);
                }
                playlists.CopyState(playlist, 0);
            }
            playlists.AssignCounters(file.playlists);
        }
        stream.DestroyCursor(cursor);
    }
    EndFuzzInput();
    return 0;
}
