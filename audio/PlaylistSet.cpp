/*
 * Owns the playlists of a music file and routes calls to them by index. Building runs in order:
 * Allocate, then CreatePlaylist, then groups, then entries. An unknown index clears the ok flag
 * while building; in the playing calls it gives null or does nothing.
 */
#include "audio/PlaylistSet.h"

void PlaylistSet::Allocate(int32_t count) {
    playlists.clear();
    if (count < 0) {
        ok = false;
        return;
    }
    // Only capacity is set aside; the size stays 0, so the first CreatePlaylist must bring index
    // 0.
    playlists.reserve(size_t(count));
}

void PlaylistSet::CreatePlaylist(int32_t index, const PlaylistRecord& record) {
    if (index != int32_t(playlists.size())) {
        ok = false;
        return;
    }
    playlists.emplace_back(record);
}

// The pointer leads into the vector, so it does not outlive another Allocate.
Playlist* PlaylistSet::Get(int32_t playlist) {
    if (playlist < 0 || size_t(playlist) >= playlists.size()) return nullptr;
    return &playlists[size_t(playlist)];
}

void PlaylistSet::AddGroup(const PlaylistGroupRecord& record) {
    Playlist* target = Get(record.playlist);
    if (!target) {
        ok = false;
        return;
    }
    target->AddGroup(record);
    ok = target->IsOk();
}

void PlaylistSet::AddEntry(const PlaylistEntryRecord& record) {
    Playlist* target = Get(record.playlist);
    if (!target) {
        ok = false;
        return;
    }
    target->AddEntry(record);
    ok = target->IsOk();
}

// Only NextPlaylistEntry moves the playlist's position, and index matters only for
// IndexedPlaylistEntry.
PlaylistEntry* PlaylistSet::GetEntry(int32_t playlist, int32_t mode, int32_t index) {
    Playlist* target = Get(playlist);
    if (!target) return nullptr;
    switch (mode) {
    case NextPlaylistEntry:
        return target->Next();
    case CurrentPlaylistEntry:
        return target->Current();
    case IndexedPlaylistEntry:
        return target->GetEntry(index);
    default:
        return nullptr;
    }
}

PlaylistEntry* PlaylistSet::Peek(int32_t playlist) {
    Playlist* target = Get(playlist);
    return target ? target->Peek() : nullptr;
}

void PlaylistSet::Reset(int32_t playlist) {
    if (Playlist* target = Get(playlist)) target->Reset();
}

void PlaylistSet::Restore(int32_t playlist) {
    if (Playlist* target = Get(playlist)) target->Restore();
}

void PlaylistSet::CopyState(int32_t from, int32_t to) {
    Playlist* source = Get(from);
    Playlist* target = Get(to);
    if (from != to && source && target) target->SetState(source->GetState());
}

// Unlike AssignPositions, this also takes over the ok flags and loop settings, but not the groups'
// element positions. Playlists without a counterpart stay as they are.
void PlaylistSet::AssignCounters(const PlaylistSet& other) {
    ok = other.ok;
    reserved = other.reserved;
    for (size_t i = 0; i < playlists.size() && i < other.playlists.size(); ++i)
        playlists[i].AssignCounters(other.playlists[i]);
}

void PlaylistSet::AssignPositions(const PlaylistSet& other) {
    for (size_t i = 0; i < playlists.size() && i < other.playlists.size(); ++i)
        playlists[i].SetState(other.playlists[i].GetState());
}
