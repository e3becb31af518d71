/*
 * Holds the loop and pick counters shared by sequential and random groups, and builds the right
 * kind from a record. The derived classes choose the elements and use GetCounters and SetCounters
 * for the common part of their state.
 */
#include "audio/PlaylistGroup.h"

#include "audio/RandomPlaylistGroup.h"
#include "audio/SequentialPlaylistGroup.h"

// In a playlist with nonzero mode a record's loopCount of 4 becomes 1. The later counters are
// initialised from loopCount and picksPerActivation, so those two must stay declared before them.
PlaylistGroup::PlaylistGroup(const PlaylistGroupRecord& record, int32_t playlistMode)
    : kind(record.kind), loopCount(playlistMode != 0 ? 1 : record.loopCount),
      picksPerActivation(record.picksPerActivation), loopsLeft(loopCount),
      picksLeft(picksPerActivation), savedLoopsLeft(loopCount), savedPicksLeft(picksPerActivation) {
}

void PlaylistGroup::AssignCounters(const PlaylistGroup& other) {
    ok = other.ok;
    kind = other.kind;
    loopCount = other.loopCount;
    picksPerActivation = other.picksPerActivation;
    loopsLeft = other.loopsLeft;
    picksLeft = other.picksLeft;
    savedLoopsLeft = other.savedLoopsLeft;
    savedPicksLeft = other.savedPicksLeft;
}

void PlaylistGroup::GetCounters(PlaylistGroupState& state) const {
    state.kind = kind;
    state.loopsLeft = loopsLeft;
    state.picksLeft = picksLeft;
    state.savedLoopsLeft = savedLoopsLeft;
    state.savedPicksLeft = savedPicksLeft;
}

// The state's kind is not taken over, since it is fixed by the class that was built.
void PlaylistGroup::SetCounters(const PlaylistGroupState& state) {
    loopsLeft = state.loopsLeft;
    picksLeft = state.picksLeft;
    savedLoopsLeft = state.savedLoopsLeft;
    savedPicksLeft = state.savedPicksLeft;
}

std::unique_ptr<PlaylistGroup> CreatePlaylistGroup(const PlaylistGroupRecord& record,
                                                   int32_t playlistMode) {
    if (record.kind != 0) return std::make_unique<RandomPlaylistGroup>(record, playlistMode);
    return std::make_unique<SequentialPlaylistGroup>(record, playlistMode);
}
