/*
 * Builds a sample states file with StatesGameWriter, loads it into a StateDataRegistry and checks
 * what the lookups give back. The same sample serves for good loads, for truncated and damaged
 * ones, and as the data behind a StateSet. Lookups hand out plain pointers, so in these tests the
 * registry outlives everything that looks into it. The expected numbers come from SampleStates,
 * and a change there has to be carried through to them.
 */
#include "engine/core/StateDataRegistry.h"

#include "engine/core/Memory.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StateObject.h"
#include "engine/core/StateSet.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/StatesGameWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using W = StatesGameWriter;

// Two machines; the first names a later state of its own and a state of the other machine.
W SampleStates() {
    W w;
    W::State idle;
    idle.name = "Idle";
    // EncodeFixed(a, b) stands for a / 2^b: 12 / 8 = 1.5, -1 / 2 = -0.5, and 3 with exponent -2 is
    // 3 * 4 = 12.
    idle.params = {{"Speed", 250},
                   {"Scale", W::EncodeFixed(12, 3)},
                   {"Absent", -1},
                   {"Half", W::EncodeFixed(-1, 1)},
                   {"Big", W::EncodeFixed(3, -2)}};
    idle.transitions = {
        {7, 0, 2, 44, 100, 30, std::string("run")}, // a later state, other case
        {-1, 1, -1, 0, 0, 0, std::string("Swim")},  // a state of the other machine
        {8, 0, 1, 0, 5, 0, std::nullopt},
    };
    // An event is start, length, value and name. A negative length counts by its size, so this one
    // runs from 10 to 15.
    W::Track trigger{"TRIGGER_0", {{10, -5, 3, std::string("hit")}}, 77};
    W::Track wrap{"WRAP", {{20, 5, 1, std::nullopt}, {5, 2, 2, std::nullopt}}, 0};
    W::Track late{"LATE", {{50, 45, 9, std::nullopt}}, 0};
    idle.groups = {{"main", 3, {trigger, wrap, late}}, {"empty", 0, {}}};
    idle.entries = {{"entry", 1, 2}};
    W::State run;
    run.name = "Run";
    W::Machine walker{"walker", {{1, "dropped"}, {2, "also dropped"}}, {idle, run}};
    W::State swim;
    swim.name = "Swim";
    W::Machine fish{"Fish", {}, {swim}};
    w.machines = {walker, fish};
    return w;
}

bool LoadBytes(StateDataRegistry& registry, const std::vector<uint8_t>& bytes) {
    // The stream lives only for this call and callers pass temporary vectors, so loaded data must
    // not point into either.
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    return registry.LoadStream(stream);
}

} // namespace

TEST(StateDataRegistry, LoadsMachinesAndResolvesTargetsByName) {
    TempDir dir;
    ASSERT_TRUE(SampleStates().SaveFile(dir.File("states_game")));
    StateDataRegistry registry;
    EXPECT_EQ(StateDataRegistry::GetInstance(), &registry);
    ASSERT_TRUE(registry.LoadFile(dir.File("states_game").c_str()));
    ASSERT_EQ(registry.GetMachineCount(), 2);
    EXPECT_EQ(registry.FindMachineIndex("FISH"), 1);
    EXPECT_EQ(registry.FindMachineIndex("bird"), -1);
    EXPECT_EQ(registry.GetMachine(2), nullptr);
    const StateMachineData* walker = registry.FindMachine("Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->FindState("RUN"), 1);
    EXPECT_EQ(walker->GetStateName(1), PooledString("run"));
    EXPECT_TRUE(walker->GetStateName(2).IsEmpty());
    EXPECT_TRUE(walker->GetStateName(-1).IsEmpty());
    EXPECT_EQ(walker->GetState(5), nullptr);

    const StateData* idle = walker->GetState(0);
    ASSERT_EQ(idle->transitions.size(), 3u);
    const StateTransition& t = idle->transitions[0];
    EXPECT_EQ(t.event, 7);
    EXPECT_EQ(t.kind, 0);
    EXPECT_EQ(t.parameter, 2);
    EXPECT_EQ(t.fourthValue, 44);
    EXPECT_EQ(t.windowStart, 100);
    // None of the six numbers in the sample transition is the window end, which reads 0 here.
    EXPECT_EQ(t.windowEnd, 0);
    EXPECT_EQ(t.delay, 30);
    // The name run is matched to Run, which is stored after Idle, so this target can only be
    // resolved once the later state has been read.
    EXPECT_EQ(t.target, 1);
    // A resolved target is kept as an index and its name is left empty.
    EXPECT_TRUE(t.targetName->IsEmpty());
    EXPECT_EQ(idle->transitions[1].target, -1); // other machine
    EXPECT_EQ(idle->transitions[2].target, -1); // no target
    EXPECT_EQ(idle->machine, walker);
    ASSERT_EQ(idle->entries.size(), 1u);
    EXPECT_EQ(idle->entries[0].second, 2);
    EXPECT_EQ(idle->trackGroups[0].value, 3);
    EXPECT_EQ(idle->trackGroups[0].tracks[0].finalValue, 77);
    EXPECT_EQ(*idle->trackGroups[0].tracks[0].events[0].name, PooledString("HIT"));
}

TEST(StateDataRegistry, ParametersByNameIgnoringCase) {
    StateDataRegistry registry;
    ASSERT_TRUE(LoadBytes(registry, SampleStates().Build()));
    const StateData* idle = registry.GetMachine(0)->GetState(0);
    EXPECT_EQ(idle->GetParamInt("speed", 0), 250);
    EXPECT_EQ(idle->GetParamInt("missing", -7), -7);
    EXPECT_FLOAT_EQ(idle->GetParamFloat("SCALE", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(idle->GetParamFloat("Absent", 4.0f), 4.0f); // a stored -1 reads as absent
    EXPECT_FLOAT_EQ(idle->GetParamFloat("missing", 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(idle->GetParamFloat("Half", 0.0f), -0.5f);
    // A negative exponent multiplies instead of dividing by zero.
    EXPECT_FLOAT_EQ(idle->GetParamFloat("Big", 0.0f), 12.0f);
}

TEST(StateDataRegistry, TracksAndEventWindows) {
    StateDataRegistry registry;
    ASSERT_TRUE(LoadBytes(registry, SampleStates().Build()));
    const StateData* idle = registry.GetMachine(0)->GetState(0);
    EXPECT_EQ(idle->FindTrackEntryIndex(0, "trigger_0"), 0);
    EXPECT_EQ(idle->FindTrackEntryIndex(0, "nothing"), -1);
    EXPECT_EQ(idle->FindTrackEntryIndex(1, "trigger_0"), -1); // group without tracks
    EXPECT_EQ(idle->FindTrackEntryIndex(2, "trigger_0"), -1); // group out of range
    EXPECT_EQ(idle->FindTrackEntryIndex(-1, "trigger_0"), -1);
    EXPECT_EQ(idle->FindTrackEntry(5, "wrap"), nullptr);

    const StateEventTrack* trigger = idle->FindTrackEntry(0, "TRIGGER_0");
    const StateEventTrack* wrap = idle->FindTrackEntry(0, "wrap");
    const StateEventTrack* late = idle->FindTrackEntry(0, "late");
    ASSERT_TRUE(trigger && wrap && late);
    struct Case {
        const StateEventTrack* track;
        int32_t from, to;
        int expected;
    };
    // A plain window takes the first event that starts before to and whose end reaches from. When
    // from is greater than to the window wraps, and starting by to or ending at or after from is
    // enough. For wrap with 6..7, event 0 starts too late at 20, while event 1 runs from 5 to 7
    // and matches.
    const Case cases[] = {
        {trigger, 12, 20, 0},  // start 10, length -5: end 15 reaches 12
        {trigger, 16, 20, -1}, // past its end
        {trigger, 0, 10, -1},  // starts at the window's end
        {wrap, 90, 10, 1},     // wrapping: start 5 <= 10; event 0 (20..25) does not match
        {late, 90, 10, 0},     // wrapping: end 95 >= 90
        {wrap, 22, 30, 0},     // plain window
        {wrap, 6, 7, 1},       {wrap, 30, 40, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.track->FindEventIndex(c.from, c.to), c.expected) << c.from << ".." << c.to;
    // Without a match the value falls back to the caller's default, while start and length give
    // -1.
    EXPECT_EQ(trigger->GetEventValue(12, 20, -9), 3);
    EXPECT_EQ(trigger->GetEventValue(16, 20, -9), -9);
    EXPECT_EQ(trigger->GetEventStart(12, 20), 10);
    EXPECT_EQ(trigger->GetEventLength(12, 20), 5);
    EXPECT_EQ(trigger->GetEventLength(16, 20), -1);
    EXPECT_EQ(trigger->GetEventStart(16, 20), -1);

    StateEventTrack none{&PooledString::Empty, {}, 0};
    EXPECT_EQ(none.FindEventIndex(0, 100), -1);
}

TEST(StateDataRegistry, MissingOrDamagedFileGivesAnEmptyRegistry) {
    // Drops messages captured earlier, so the log checks below can only match output from this
    // test.
    AndroidLogClearCapture();
    StateDataRegistry registry;
    EXPECT_FALSE(registry.LoadFile("/nonexistent/states_game"));
    EXPECT_EQ(registry.GetMachineCount(), 0);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "cannot open"));

    const std::vector<uint8_t> bytes = SampleStates().Build();
    // Cuts the data at every length from 0 to one byte short. Each load must fail and leave no
    // machines, even when some were read before the data ran out.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_FALSE(LoadBytes(
            registry, std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(length))))
            << length;
        EXPECT_EQ(registry.GetMachineCount(), 0);
    }
    // Counts far beyond the data are refused before anything is sized from them.
    std::vector<uint8_t> lying = {0xFF, 0xFF, 0, 0};
    EXPECT_FALSE(LoadBytes(registry, lying));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "StateDataRegistry: damaged data"));
    // A later good load works on the same registry.
    EXPECT_TRUE(LoadBytes(registry, bytes));
    EXPECT_EQ(registry.GetMachineCount(), 2);
}

TEST(StateDataRegistry, CorruptedBytesNeverReadOutOfBounds) {
    const std::vector<uint8_t> bytes = SampleStates().Build();
    uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    StateDataRegistry registry;
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> damaged = bytes;
        // Overwrites one to four bytes per round, repeatably because the seed is fixed. The new
        // values come from the generator's top byte, since the low bits of such a generator repeat
        // after short periods.
        for (int flips = 1 + int(next() % 4); flips > 0; --flips)
            damaged[next() % damaged.size()] = uint8_t(next() >> 24);
        // A damaged file may still load, since a changed number can be valid; only a refused one
        // has to leave the registry empty. Reads out of bounds would show as a crash or in a
        // memory checker.
        if (!LoadBytes(registry, damaged)) {
            EXPECT_EQ(registry.GetMachineCount(), 0);
        }
    }
}

TEST(StateDataRegistry, InternedNamesAreShared) {
    StateDataRegistry registry;
    const PooledString* a = registry.InternName("Door");
    // Names match without regard to case and share one stored string, so the pointers are equal
    // and the first spelling stays.
    EXPECT_EQ(registry.InternName("DOOR"), a);
    EXPECT_EQ(registry.InternName(PooledString::Empty), &PooledString::Empty);
    EXPECT_EQ(a->c_str(), std::string("Door"));
}

TEST(StateSet, HoldsOneSlotPerStateAndDeletesItsObjects) {
    StateDataRegistry registry;
    ASSERT_TRUE(LoadBytes(registry, SampleStates().Build()));
    struct CountedObject : StateObject {
        int* deleted;
        CountedObject(const StateData* d, int* deleted) : StateObject(d), deleted(deleted) {}
        ~CountedObject() override { ++*deleted; }
    };
    struct Collection : StateSet {
        Collection(const StateMachineData* m, int* deleted) : StateSet(m) {
            // The base constructor has already made one empty slot per state, so slot 1 can be
            // assigned and slot 0 stays null.
            states[1] = std::make_unique<CountedObject>(machine->GetState(1), deleted);
        }
    };
    int deleted = 0;
    {
        // The inner scope ends the set's life before the count is read.
        Collection set(registry.GetMachine(0), &deleted);
        EXPECT_EQ(set.GetStateCount(), 2);
        EXPECT_EQ(set.GetMachineName(), PooledString("walker"));
        EXPECT_EQ(set.GetScriptHost(), nullptr);
        EXPECT_EQ(set.GetStateObject(0), nullptr);
        ASSERT_NE(set.GetStateObject(1), nullptr);
        EXPECT_EQ(set.GetStateObject(1)->GetData(), registry.GetMachine(0)->GetState(1));
        EXPECT_TRUE(set.GetStateObject(1)->GetName(3).IsEmpty());
    }
    EXPECT_EQ(deleted, 1);
}

TEST(ReadAllocatedString, ReadsATerminatedCopyOrNothing) {
    // Each string is a 16-bit length, low byte first, and then its characters. The second claims
    // five but has one.
    const uint8_t bytes[] = {3, 0, 'a', 'b', 'c', 5, 0, 'x'};
    MemoryStream stream(bytes, sizeof bytes, PooledString());
    char* text = ReadAllocatedString(stream);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    // The caller owns the returned text and frees it with MemFree.
    MemFree(text);
    EXPECT_EQ(ReadAllocatedString(stream), nullptr); // cut short
}
