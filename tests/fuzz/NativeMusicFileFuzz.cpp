// A native interactive-music file: the chunk walk and its checks, then a deep copy of the
// playlists played through and undone, as a cursor does; then the file played through the
// decoder's cursor with its states requested by name, rewound and reset.
#include "audio/DecoderNative.h"
#include "audio/NativeMixAccumulator.h"
#include "audio/NativeMusicParser.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

namespace {
constexpr int StepsPerPlaylist = 64;
constexpr int DecodeCalls = 48;
constexpr int32_t CallBytes = 4096;

// Works on a copy of the playlists, so the parsed file stays as it was and can serve as the source
// for AssignCounters at the end.
void PlayPlaylists(const NativeMusicFile& file) {
    PlaylistSet playlists = file.playlists;
    for (int32_t playlist = 0; playlist < playlists.Count(); ++playlist) {
        playlists.Reset(playlist);
        // The step limit ends playlists that would otherwise loop on; others stop when GetEntry
        // finds no next entry.
        for (int step = 0; step < StepsPerPlaylist; ++step) {
            playlists.Peek(playlist);
            if (!playlists.GetEntry(playlist, NextPlaylistEntry, 0)) break;
            // Steps 0, 5, 10 and so on up to 60 are restored, so undone and kept advances
            // alternate within one playlist.
            if (step % 5 == 0) playlists.Restore(playlist);
        }
        playlists.CopyState(playlist, 0);
    }
    playlists.AssignCounters(file.playlists);
}

void PlayMusic(StreamMemoryBuffer& stream) {
    StreamCursorInterface* streamCursor = stream.CreateCursor();
    if (!streamCursor) return;
    DecoderNative decoder;
    auto* cursor = static_cast<DecoderNativeCursor*>(decoder.CreateCursor(streamCursor));
    // A cursor without channels is not played, but it is still destroyed below.
    if (cursor->GetTrackParams().channels > 0) {
        std::vector<const char*> names;
        // Bound by reference so that each c_str() points into the decoder's own strings, not into
        // a copy that dies with the iteration.
        for (const auto& [name, index] : decoder.GetFile().stateNames)
            names.push_back(name.c_str());
        std::vector<uint8_t> out(CallBytes);
        for (int call = 0; call < DecodeCalls && cursor->HasData(); ++call) {
            // Calls 1, 4, 7 and so on request a state; with two names, call 1 takes names[1] and
            // call 4 takes names[0].
            if (!names.empty() && call % 3 == 1)
                cursor->SetInteractiveMusicState(names[size_t(call) % names.size()]);
            // The request shrinks by 7 bytes a call, from 4096 to 3767 at call 47, so it stays
            // within the buffer and varies in alignment.
            cursor->Decode(out.data(), CallBytes - call * 7);
            // Happens after calls 10, 21, 32 and 43, going back half of what the cursor reports as
            // rewindable.
            if (call % 11 == 10) cursor->Rewind(cursor->GetRewindableBytes() / 2);
            if (call == DecodeCalls / 2) cursor->Reset();
        }
    }
    // The decoder's cursor was made on the stream cursor, so it goes first.
    decoder.DestroyCursor(cursor);
    stream.DestroyCursor(streamCursor);
    ReleaseNativeMixAccumulator();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StreamMemoryBufferParams params{data, int32_t(size), false, false};
    StreamMemoryBuffer stream(&params);
    if (StreamCursorInterface* cursor = stream.CreateCursor()) {
        NativeMusicFile file;
        if (ParseNativeMusicFile(*cursor, file)) PlayPlaylists(file);
        stream.DestroyCursor(cursor);
        // Runs even when the parse above failed, so the decoder also meets rejected files, through
        // a new stream cursor of its own.
        PlayMusic(stream);
    }
    EndFuzzInput();
    return 0;
}
