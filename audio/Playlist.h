#pragma once
// The playlist a music state plays: entries and the groups that yield them, played one group
// after the other or with the groups taking turns, with loop counting and a one-step undo.
#include "audio/NativeMusicRecords.h"
#include "audio/PlaylistEntry.h"
#include "audio/PlaylistGroup.h"

#include <memory>
#include <vector>

// The position another playlist takes over.
struct PlaylistState {
    int32_t currentGroup = 0;
    int32_t currentEntry = 0;
    int32_t loopsLeft = 0;
    int32_t savedGroup = 0;
    int32_t savedEntry = 0;
    int32_t savedLoopsLeft = 0;
    std::vector<PlaylistGroupState> groups;
};

class Playlist {
public:
    explicit Playlist(const PlaylistRecord& record);
    Playlist(const Playlist& other);
    Playlist& operator=(const Playlist& other);
    Playlist(Playlist&&) = default;
    Playlist& operator=(Playlist&&) = default;

    void AddGroup(const PlaylistGroupRecord& record);
    // Appends the entry and hands its index to its group; the entry index must be the next.
    void AddEntry(const PlaylistEntryRecord& record);

    PlaylistEntry* Next();
    PlaylistEntry* Peek();
    // Null without entries.
    PlaylistEntry* Current();
    PlaylistEntry* GetEntry(int32_t index);
    void Reset();
    void Restore();
    PlaylistState GetState() const;
    void SetState(const PlaylistState& state);
    void AssignCounters(const Playlist& other);

    bool IsOk() const { return ok; }
    size_t GroupCount() const { return groups.size(); }
    size_t EntryCount() const { return entries.size(); }

private:
    PlaylistEntry* EntryOf(int32_t element);
    int32_t NextTakingTurns();
    int32_t NextInOrder();
    int32_t PeekTakingTurns() const;
    int32_t PeekInOrder() const;
    void ResetGroups(bool keepPicks);
    int32_t Following(int32_t group) const {
        return size_t(group + 1) >= groups.size() ? 0 : group + 1;
    }
    int32_t BoundedGroup(int32_t group) const {
        return group >= 0 && size_t(group) < groups.size() ? group : 0;
    }

    bool ok = true;
    int32_t mode = 0;
    int32_t loopCount = 1;
    int32_t currentGroup = 0;
    int32_t currentEntry = 0;
    int32_t loopsLeft = 1;
    int32_t savedGroup = 0;
    int32_t savedEntry = 0;
    int32_t savedLoopsLeft = 1;
    std::vector<std::unique_ptr<PlaylistGroup>> groups;
    std::vector<PlaylistEntry> entries;
};
