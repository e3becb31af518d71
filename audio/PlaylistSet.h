#pragma once
// The playlists of a native music file, built from its records; cursors play deep copies.
#include "audio/Playlist.h"

enum PlaylistEntryMode : int32_t {
    NextPlaylistEntry = 0,
    CurrentPlaylistEntry = 1,
    IndexedPlaylistEntry = 2
};

class PlaylistSet {
public:
    void Allocate(int32_t count);
    // Playlists are created in index order; another index clears the ok flag.
    void CreatePlaylist(int32_t index, const PlaylistRecord& record);
    void AddGroup(const PlaylistGroupRecord& record);
    void AddEntry(const PlaylistEntryRecord& record);

    PlaylistEntry* GetEntry(int32_t playlist, int32_t mode, int32_t index);
    PlaylistEntry* Peek(int32_t playlist);
    void Reset(int32_t playlist);
    void Restore(int32_t playlist);
    void CopyState(int32_t from, int32_t to);
    void AssignCounters(const PlaylistSet& other);
    // Every playlist of a copy of this set takes the whole position of its counterpart in
    // other: counters, group positions, candidates and history.
    void AssignPositions(const PlaylistSet& other);

    bool IsOk() const { return ok; }
    int32_t Count() const { return int32_t(playlists.size()); }
    Playlist* Get(int32_t playlist);

private:
    bool ok = true;
    int32_t reserved = 0;
    std::vector<Playlist> playlists;
};
