/*
 * Walks a playlist's groups to produce entry indices and turns these into pointers to its entries.
 * Groups are added first, then entries, since an entry names an existing group. Next picks one of
 * two walks by mode, moves the position and counts loops down; Peek answers through const walks
 * that move nothing. The saved fields are written along the way, and Restore puts them back.
 */
#include "audio/Playlist.h"

Playlist::Playlist(const PlaylistRecord& record)
    : mode(record.mode), loopCount(record.loopCount), loopsLeft(record.loopCount),
      savedLoopsLeft(record.loopCount) {}

// Groups are held by unique_ptr, so they are cloned; each copy then advances its own groups
// without moving the source's.
Playlist::Playlist(const Playlist& other)
    : mode(other.mode), loopCount(other.loopCount), currentGroup(other.currentGroup),
      currentEntry(other.currentEntry), loopsLeft(other.loopsLeft), savedGroup(other.savedGroup),
      savedEntry(other.savedEntry), savedLoopsLeft(other.savedLoopsLeft), entries(other.entries) {
    groups.reserve(other.groups.size());
    for (const auto& group : other.groups) groups.push_back(group->Clone());
}

Playlist& Playlist::operator=(const Playlist& other) {
    // The copy is complete before it is moved in, so an exception while cloning leaves this
    // playlist as it was.
    if (this != &other) *this = Playlist(other);
    return *this;
}

void Playlist::AddGroup(const PlaylistGroupRecord& record) {
    groups.push_back(CreatePlaylistGroup(record, mode));
}

void Playlist::AddEntry(const PlaylistEntryRecord& record) {
    // Groups hand back record.entry as an index into entries, so it must equal the place the entry
    // is about to take. With 2 entries present only index 2 is accepted; a refused record adds
    // nothing.
    if (record.entry != int32_t(entries.size()) || record.group < 0 ||
        size_t(record.group) >= groups.size()) {
        ok = false;
        return;
    }
    PlaylistEntry entry;
    entry.segment = record.segment;
    entry.preRoll = record.preRoll;
    entry.tail = record.tail;
    entry.loopCount = record.loopCount;
    entries.push_back(entry);
    PlaylistGroup& group = *groups[size_t(record.group)];
    group.AddElement(record.entry, record.weight);
    if (!group.IsOk()) ok = false;
}

// NoPlaylistElement is negative and so becomes null here. The pointer leads into the entries
// vector, and a later AddEntry can invalidate it.
PlaylistEntry* Playlist::EntryOf(int32_t element) {
    if (element < 0 || size_t(element) >= entries.size()) return nullptr;
    return &entries[size_t(element)];
}

// Each group is asked at most once, starting at currentGroup, which then moves past the one that
// answered. With 3 groups and currentGroup 2, if group 2 has nothing and group 0 answers,
// savedGroup is 0 and currentGroup 1. When no group answers, the pass is over and a loop is
// counted off.
int32_t Playlist::NextTakingTurns() {
    int32_t element = NoPlaylistElement;
    for (size_t tries = 0; tries < groups.size() && element < 0; ++tries) {
        element = groups[size_t(currentGroup)]->Next();
        savedGroup = currentGroup;
        currentGroup = Following(currentGroup);
    }
    if (element >= 0) return element;
    savedLoopsLeft = loopsLeft;
    CountDown(loopsLeft);
    ResetGroups(true);
    if (loopsLeft <= 0) return NoPlaylistElement;
    savedGroup = 0;
    currentGroup = Following(0);
    return groups[0]->Next();
}

int32_t Playlist::NextInOrder() {
    const int32_t element = groups[size_t(currentGroup)]->Next();
    if (element >= 0) return element;
    savedGroup = currentGroup;
    currentGroup = Following(currentGroup);
    // Wrapping to group 0 marks the end of a pass. With loopsLeft 2 it drops to 1 and group 0 is
    // asked again; with loopsLeft 1 it drops to 0 and nothing is returned.
    if (currentGroup == 0) {
        savedLoopsLeft = loopsLeft;
        CountDown(loopsLeft);
        ResetGroups(true);
    }
    if (loopsLeft <= 0) return NoPlaylistElement;
    return groups[size_t(currentGroup)]->Next();
}

PlaylistEntry* Playlist::Next() {
    if (loopsLeft <= 0 || groups.empty()) return nullptr;
    const int32_t element = mode != 0 ? NextTakingTurns() : NextInOrder();
    PlaylistEntry* entry = EntryOf(element);
    if (!entry) return nullptr;
    // Reached only with a valid entry, so a Next that returns null leaves currentEntry and
    // savedEntry unchanged.
    savedEntry = currentEntry;
    currentEntry = element;
    return entry;
}

int32_t Playlist::PeekTakingTurns() const {
    int32_t group = currentGroup;
    for (size_t tries = 0; tries < groups.size(); ++tries) {
        const int32_t element = groups[size_t(group)]->Peek(false);
        if (element >= 0) return element;
        group = Following(group);
    }
    return loopsLeft > 1 ? groups[0]->Peek(false) : NoPlaylistElement;
}

int32_t Playlist::PeekInOrder() const {
    const int32_t element = groups[size_t(currentGroup)]->Peek(false);
    if (element >= 0) return element;
    const int32_t following = Following(currentGroup);
    // Going back to group 0 would use up the last loop in NextInOrder, so there is nothing to peek
    // at.
    if (following == 0 && loopsLeft <= 1) return NoPlaylistElement;
    return groups[size_t(following)]->Peek(true);
}

PlaylistEntry* Playlist::Peek() {
    if (loopsLeft <= 0 || groups.empty()) return nullptr;
    return EntryOf(mode != 0 ? PeekTakingTurns() : PeekInOrder());
}

PlaylistEntry* Playlist::Current() {
    return EntryOf(currentEntry);
}

// Looks up an entry without making it the current one.
PlaylistEntry* Playlist::GetEntry(int32_t index) {
    return loopsLeft <= 0 ? nullptr : EntryOf(index);
}

void Playlist::ResetGroups(bool keepPicks) {
    for (auto& group : groups) group->Reset(keepPicks);
}

void Playlist::Reset() {
    savedGroup = currentGroup;
    savedEntry = currentEntry;
    savedLoopsLeft = loopCount;
    currentGroup = 0;
    currentEntry = 0;
    loopsLeft = loopCount;
    ResetGroups(false);
}

void Playlist::Restore() {
    // Without groups even savedGroup 0 is out of range, hence the check before indexing.
    if (savedGroup >= 0 && size_t(savedGroup) < groups.size())
        groups[size_t(savedGroup)]->RestoreSaved();
    currentGroup = savedGroup;
    currentEntry = savedEntry;
    loopsLeft = savedLoopsLeft;
}

PlaylistState Playlist::GetState() const {
    PlaylistState state{currentGroup, currentEntry,   loopsLeft, savedGroup,
                        savedEntry,   savedLoopsLeft, {}};
    state.groups.reserve(groups.size());
    for (const auto& group : groups) state.groups.push_back(group->GetState());
    return state;
}

// Group positions index this playlist's own groups and entries, so they are bounded here.
void Playlist::SetState(const PlaylistState& state) {
    currentGroup = BoundedGroup(state.currentGroup);
    savedGroup = BoundedGroup(state.savedGroup);
    currentEntry = state.currentEntry;
    savedEntry = state.savedEntry;
    loopsLeft = state.loopsLeft;
    savedLoopsLeft = state.savedLoopsLeft;
    for (size_t i = 0; i < groups.size() && i < state.groups.size(); ++i) {
        // Sequential and random groups keep their positions in different state fields, so a group
        // of the other kind keeps its own position.
        if ((state.groups[i].kind != 0) == groups[i]->IsRandom())
            groups[i]->SetState(state.groups[i]);
    }
}

// Entries and the groups' elements stay this playlist's own; only flags, settings and counts are
// taken over.
void Playlist::AssignCounters(const Playlist& other) {
    ok = other.ok;
    mode = other.mode;
    loopCount = other.loopCount;
    currentGroup = BoundedGroup(other.currentGroup);
    currentEntry = other.currentEntry;
    loopsLeft = other.loopsLeft;
    savedGroup = BoundedGroup(other.savedGroup);
    savedEntry = other.savedEntry;
    savedLoopsLeft = other.savedLoopsLeft;
    for (size_t i = 0; i < groups.size() && i < other.groups.size(); ++i)
        groups[i]->AssignCounters(*other.groups[i]);
}
