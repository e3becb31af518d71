// Playlists and their groups: order, loops, picks, weighted random choice with history, undo
// and reset, in both ways of playing the groups.
#include "audio/PlaylistSet.h"
#include "audio/RandomPlaylistGroup.h"
#include "audio/SequentialPlaylistGroup.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstdlib>
#include <memory>
#include <set>

namespace {
// Draws entries one after another from single groups and from whole playlists and compares the
// order with lists worked out by hand. A group answers with element numbers and -1 once it has no
// more, a playlist with entry pointers and null. The helpers Drain and Segments turn a run of
// draws into a list and go on past the end, so the end itself is part of what is compared. Random
// groups are checked by properties that hold whatever the draw, not by a fixed order.
constexpr int32_t ManyPicks = 100;

std::vector<int32_t> Drain(PlaylistGroup& group, int count) {
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(group.Next());
    return out;
}

SequentialPlaylistGroup Sequential(int32_t loopCount, int32_t picks, int32_t elements) {
    // The last two numbers of the record are separate limits, passes over the elements and single
    // picks, and whichever is used up first ends the group.
    SequentialPlaylistGroup group({0, 0, 0, loopCount, picks}, 0);
    for (int32_t i = 0; i < elements; ++i) group.AddElement(i, 1);
    return group;
}

// Each element a weight of its own.
std::unique_ptr<RandomPlaylistGroup> Random(int32_t history, const std::vector<int32_t>& weights) {
    auto group =
        std::make_unique<RandomPlaylistGroup>(PlaylistGroupRecord{0, 1, history, 1, ManyPicks}, 0);
    for (size_t i = 0; i < weights.size(); ++i) group->AddElement(int32_t(i), weights[i]);
    // The full reset follows the last AddElement, so that the first draw starts with all elements
    // in place.
    group->Reset(false);
    return group;
}

TEST(PlaylistGroup, SequentialLoopsThenEnds) {
    SequentialPlaylistGroup group = Sequential(2, 10, 3);
    EXPECT_EQ(Drain(group, 7), (std::vector<int32_t>{0, 1, 2, 0, 1, 2, -1}));
}

TEST(PlaylistGroup, NegativeCountsPlayWithoutEndAndNeverWrap) {
    // The smallest counts a file can hold: one more pass would overflow a plain decrement.
    SequentialPlaylistGroup group = Sequential(INT32_MIN, INT32_MIN, 2);
    group.Reset(false);
    EXPECT_EQ(Drain(group, 6), (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
}

// Four picks run out in the second of two loops, after its first element. Reset(true) leaves the
// used-up picks as they are, so the group stays ended; Reset(false) restores them as well.
TEST(PlaylistGroup, SequentialPicksRevivedOnlyByAFullReset) {
    SequentialPlaylistGroup group = Sequential(2, 4, 3);
    EXPECT_EQ(Drain(group, 5), (std::vector<int32_t>{0, 1, 2, 0, -1}));
    group.Reset(true);
    EXPECT_EQ(group.Next(), -1);
    group.Reset(false);
    EXPECT_EQ(group.Next(), 0);
}

TEST(PlaylistGroup, RandomWithWholeHistoryYieldsEachOnce) {
    for (long seed : {1L, 7L, 99L}) {
        // A fixed seed makes a failure repeatable. The order may differ between seeds, hence the
        // comparison as sets.
        srand48(seed);
        auto group = Random(-1, {1, 5, 20});
        const std::vector<int32_t> picks = Drain(*group, 4);
        EXPECT_EQ(std::set<int32_t>(picks.begin(), picks.begin() + 3),
                  (std::set<int32_t>{0, 1, 2}));
        EXPECT_EQ(picks[3], -1);
        group->Reset(false);
        EXPECT_NE(group->Next(), -1);
    }
}

TEST(PlaylistGroup, RandomHistoryOfOneNeverRepeats) {
    srand48(3);
    RandomPlaylistGroup group({0, 1, 1, 1000, 1000}, 0);
    // Element 0 has 50 of the 52 weight units and would follow itself nearly always if the history
    // did not bar it. The 61 draws stay far below the limits of 1000.
    for (int32_t i = 0; i < 3; ++i) group.AddElement(i, i == 0 ? 50 : 1);
    group.Reset(false);
    int32_t previous = group.Next();
    for (int i = 0; i < 60; ++i) {
        const int32_t element = group.Next();
        ASSERT_NE(element, -1);
        EXPECT_NE(element, previous);
        previous = element;
    }
}

// With a total weight of 0 there is nothing to choose from, and both calls must say so with -1.
TEST(PlaylistGroup, RandomWithoutWeightYieldsNothing) {
    auto group = Random(0, {0, 0});
    EXPECT_EQ(group->Peek(false), -1);
    EXPECT_EQ(group->Next(), -1);
}

TEST(PlaylistGroup, RandomRestoreUndoesTheLastChoice) {
    srand48(11);
    auto group = Random(2, {1, 2, 3, 4});
    const int32_t first = group->Next();
    // The undo brings back the choice itself and does not draw anew: the same element shows in
    // Peek, which uses nothing up, and then comes from Next.
    group->RestoreSaved();
    EXPECT_EQ(group->Peek(false), first);
    EXPECT_EQ(group->Next(), first);
}

// Mode 0: A (entries 0, 1) then B (entry 2); mode 1: the groups take turns.
PlaylistSet TwoGroups(int32_t mode) {
    PlaylistSet set;
    // Order matters: room for the playlists first, then the playlist, its groups, and the entries
    // that name a group by index. Segments start at 10 so that they cannot be mistaken for entry
    // indices.
    set.Allocate(1);
    set.CreatePlaylist(0, {mode, 2});
    set.AddGroup({0, 0, 0, 1, ManyPicks});
    set.AddGroup({0, 0, 0, 1, ManyPicks});
    set.AddEntry({0, 0, 0, 10});
    set.AddEntry({0, 1, 0, 11});
    set.AddEntry({0, 2, 1, 12});
    EXPECT_TRUE(set.IsOk());
    return set;
}

std::vector<int32_t> Segments(PlaylistSet& set, int count) {
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) {
        const PlaylistEntry* entry = set.GetEntry(0, NextPlaylistEntry, 0);
        out.push_back(entry ? entry->segment - 10 : -1);
    }
    return out;
}

TEST(Playlist, GroupsInOrderOrTakingTurns) {
    PlaylistSet inOrder = TwoGroups(0);
    // Two passes of three entries, then the end. With turns, B's one entry falls between A's two:
    // 0 from A, 2 from B, then 1 from A, as B is used up for this pass.
    EXPECT_EQ(Segments(inOrder, 7), (std::vector<int32_t>{0, 1, 2, 0, 1, 2, -1}));
    PlaylistSet takingTurns = TwoGroups(1);
    EXPECT_EQ(Segments(takingTurns, 7), (std::vector<int32_t>{0, 2, 1, 0, 2, 1, -1}));
    takingTurns.Reset(0);
    EXPECT_EQ(Segments(takingTurns, 1), (std::vector<int32_t>{0}));
}

// Peeking does not reset exhausted groups: where the groups take turns, the pass boundary
// peeks nothing although Next starts the next pass.
TEST(Playlist, PeekShowsWhatNextYields) {
    for (const auto& [mode, peekable] : {std::pair{0, 6}, std::pair{1, 3}}) {
        PlaylistSet set = TwoGroups(mode);
        for (int i = 0; i < peekable; ++i) {
            const PlaylistEntry* peeked = set.Peek(0);
            ASSERT_NE(peeked, nullptr) << mode << " " << i;
            // Read before GetEntry moves the playlist on, so the comparison does not depend on
            // what the peeked pointer refers to afterwards.
            const int32_t segment = peeked->segment;
            EXPECT_EQ(set.GetEntry(0, NextPlaylistEntry, 0)->segment, segment) << mode << " " << i;
        }
        if (mode == 1) {
            EXPECT_EQ(set.Peek(0), nullptr);
        }
    }
    PlaylistSet ended = TwoGroups(0);
    Segments(ended, 6);
    EXPECT_EQ(ended.Peek(0), nullptr);
}

TEST(Playlist, RestoreAfterNextRepeatsTheEntry) {
    PlaylistSet set = TwoGroups(1);
    Segments(set, 2);
    const int32_t next = set.GetEntry(0, NextPlaylistEntry, 0)->segment;
    // Entries 0 and 2 are gone, so the next one is 1. Getting it twice needs the turn of the
    // groups put back as well as the position in the group.
    set.Restore(0);
    EXPECT_EQ(set.GetEntry(0, NextPlaylistEntry, 0)->segment, next);
}

TEST(Playlist, CopiesAndStatesAreIndependent) {
    PlaylistSet set = TwoGroups(0);
    // Emptying the set first checks that assignment rebuilds a set that holds no playlists.
    set.Allocate(0);
    set = TwoGroups(0);
    PlaylistSet copy = set;
    Segments(set, 2);
    EXPECT_EQ(Segments(copy, 1), (std::vector<int32_t>{0}));
    EXPECT_EQ(copy.GetEntry(0, CurrentPlaylistEntry, 0)->segment, 10);
    EXPECT_EQ(copy.GetEntry(0, IndexedPlaylistEntry, 2)->segment, 12);
    // From here on the requests are out of range: an entry index past the last, an unknown kind of
    // request and a playlist that does not exist. They yield null.
    EXPECT_EQ(copy.GetEntry(0, IndexedPlaylistEntry, 3), nullptr);
    EXPECT_EQ(copy.GetEntry(0, 7, 0), nullptr);
    EXPECT_EQ(copy.GetEntry(4, NextPlaylistEntry, 0), nullptr);
}

TEST(Playlist, StateIsTakenOnlyFromGroupsOfTheSameKind) {
    PlaylistSet set;
    set.Allocate(2);
    set.CreatePlaylist(0, {0, 1});
    set.CreatePlaylist(1, {0, 1});
    set.AddGroup({0, 0, 0, 1, ManyPicks});
    set.AddGroup({1, 1, 0, 1, ManyPicks});
    for (int32_t i = 0; i < 3; ++i) {
        set.AddEntry({0, i, 0, i});
        set.AddEntry({1, i, 0, i, 0, 0, 1, 1});
    }
    // Two draws leave playlist 0 on its entry 1. CopyState takes that position to playlist 1,
    // whose group is random while the source's is sequential, so the draws of the two groups
    // cannot be exchanged.
    set.GetEntry(0, NextPlaylistEntry, 0);
    set.GetEntry(0, NextPlaylistEntry, 0);
    set.Reset(1);
    set.CopyState(0, 1);
    // The random group kept its own draw; the position values came over.
    EXPECT_EQ(set.GetEntry(1, CurrentPlaylistEntry, 0)->segment, 1);
    EXPECT_NE(set.GetEntry(1, NextPlaylistEntry, 0), nullptr);
}

TEST(Playlist, PlaylistWithoutEntriesYieldsNone) {
    PlaylistSet set;
    set.Allocate(1);
    set.CreatePlaylist(0, {0, 1});
    EXPECT_EQ(set.GetEntry(0, CurrentPlaylistEntry, 0), nullptr);
    EXPECT_EQ(set.GetEntry(0, NextPlaylistEntry, 0), nullptr);
    // A group without elements must behave like no group at all.
    set.AddGroup({0, 0, 0, 1, 1});
    EXPECT_EQ(set.GetEntry(0, NextPlaylistEntry, 0), nullptr);
    EXPECT_EQ(set.Peek(0), nullptr);
}
} // namespace
