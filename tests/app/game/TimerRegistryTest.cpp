/*
 * Exercises the registry of named timers through its whole life: creation and lookup by name,
 * adding time, restart, removal, and the bytes it saves and reads back. Small helpers pass
 * registries through a memory stream and write records by hand, so the saved layout is checked
 * against bytes that Save did not produce. Start times come from a TestClock made ahead of the
 * timers it dates, while elapsed time grows only by what AddTime is given.
 */
#include "app/game/TimerRegistry.h"

#include "engine/core/MemoryStream.h"
#include "tests/support/TestClock.h"
#include "tools/lib/StreamWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<uint8_t> Saved(const TimerRegistry& registry) {
    MemoryStream stream;
    registry.Save(stream);
    const ByteBuffer& b = stream.GetBuffer();
    return {b.Data(), b.Data() + b.Size()};
}

void Load(TimerRegistry& registry, const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    registry.Load(stream);
}

// The 64-bit start time goes out as two 32-bit halves, the low one first, between the name and the
// elapsed seconds.
void Record(StreamWriter& w, const std::string& name, int64_t start, float elapsed) {
    w.String(name);
    w.U32(uint32_t(uint64_t(start)));
    w.U32(uint32_t(uint64_t(start) >> 32));
    w.F32(elapsed);
}

} // namespace

TEST(TimerRegistry, CreateFindRemoveAndAccumulate) {
    TestClock clock(5000, 250000);
    TimerRegistry registry;
    EXPECT_EQ(TimerRegistry::GetInstance(), &registry);
    NamedTimer* quest = registry.GetOrCreate("quest");
    // 5000 s and 250000 us make 5000 * 1000 + 250 = 5000250 ms.
    EXPECT_EQ(quest->GetStartTime(), 5000250);
    EXPECT_EQ(registry.GetOrCreate("quest"), quest);
    EXPECT_EQ(registry.Find("quest2"), nullptr);
    registry.GetOrCreate("quest2");
    // 0.04 has no exact float form, so 25 steps reach one second only nearly.
    for (int i = 0; i < 25; ++i) quest->AddTime(0.04f);
    EXPECT_NEAR(quest->GetElapsed(), 1.0f, 1e-5f);
    clock.AdvanceMs(1500);
    quest->Restart();
    EXPECT_EQ(quest->GetElapsed(), 0.0f);
    // A restart reads the clock again: 5000250 + 1500 ms.
    EXPECT_EQ(quest->GetStartTime(), 5001750);
    EXPECT_EQ(registry.Remove("quest"), 1);
    EXPECT_EQ(registry.Remove("quest"), 0);
    EXPECT_EQ(registry.Find("quest"), nullptr);
    EXPECT_NE(registry.Find("quest2"), nullptr);
    EXPECT_EQ(NamedTimer().GetName(), "_uninitialized_");
}

TEST(TimerRegistry, SavesInNameOrderAndRestores) {
    TestClock clock(1700000000, 0);
    std::vector<uint8_t> bytes;
    {
        TimerRegistry registry;
        // The timers are made out of name order, so the order expected below must come from the
        // registry.
        registry.GetOrCreate("quest2")->AddTime(2.5f);
        registry.GetOrCreate("quest")->AddTime(0.125f);
        registry.GetOrCreate("playTimeSession");
        bytes = Saved(registry);
    }
    StreamWriter expected;
    expected.U32(3);
    Record(expected, "playTimeSession", 1700000000000, 0.0f);
    Record(expected, "quest", 1700000000000, 0.125f);
    Record(expected, "quest2", 1700000000000, 2.5f);
    EXPECT_EQ(bytes, expected.Data());

    // A minute passes before the load, so a start time of 1700000000000 can only have come from
    // the bytes.
    clock.AdvanceMs(60000);
    TimerRegistry restored;
    NamedTimer* present = restored.GetOrCreate("quest");
    present->AddTime(9.0f);
    Load(restored, bytes);
    EXPECT_EQ(restored.GetCount(), 3u);
    // The timer already present is kept; the others come back with their session's start.
    EXPECT_EQ(restored.Find("quest"), present);
    EXPECT_EQ(present->GetElapsed(), 9.0f);
    EXPECT_EQ(restored.Find("quest2")->GetStartTime(), 1700000000000);
    EXPECT_EQ(restored.Find("quest2")->GetElapsed(), 2.5f);
}

TEST(TimerRegistry, EmptyAndOddCounts) {
    TimerRegistry registry;
    EXPECT_EQ(Saved(registry), (std::vector<uint8_t>{0, 0, 0, 0}));
    for (uint32_t count : {0u, 0x80000000u}) { // 0 and negative load nothing
        StreamWriter w;
        w.U32(count);
        // A complete record follows the count, so a load that ignored the count would find a timer
        // to add.
        Record(w, "x", 1, 1.0f);
        Load(registry, w.Data());
        EXPECT_EQ(registry.GetCount(), 0u);
    }
    // A record with an empty name is filed under "_uninitialized_".
    StreamWriter w;
    w.U32(1);
    Record(w, "", 42, 3.0f);
    Load(registry, w.Data());
    ASSERT_NE(registry.Find("_uninitialized_"), nullptr);
    EXPECT_EQ(registry.Find("_uninitialized_")->GetStartTime(), 42);
}

TEST(TimerRegistry, CountIsNotTrustedPastTheData) {
    StreamWriter w;
    w.U32(0x7FFFFFFF);
    Record(w, "a", 10, 1.0f);
    Record(w, "b", 20, 2.0f);
    const size_t whole = w.Size();
    Record(w, "cut", 30, 3.0f);
    // Every cut inside the third record keeps the first two and stops.
    for (size_t length = whole; length < w.Size(); ++length) {
        TimerRegistry registry;
        Load(registry,
             std::vector<uint8_t>(w.Data().begin(), w.Data().begin() + ptrdiff_t(length)));
        EXPECT_EQ(registry.GetCount(), 2u) << length;
        EXPECT_EQ(registry.Find("cut"), nullptr);
    }
    // With the third record complete all three load, though the count promises far more.
    TimerRegistry registry;
    Load(registry, w.Data());
    EXPECT_EQ(registry.GetCount(), 3u);
}

namespace {

// A name too long for the 16-bit length cannot be stored; the other timers still read back.
TEST(TimerRegistry, NameTooLongForTheFormatIsLeftOut) {
    TestClock clock;
    TimerRegistry registry;
    registry.GetOrCreate("a")->AddTime(1.0f);
    registry.GetOrCreate(std::string(70000, 'm'))->AddTime(2.0f);
    // "z" sorts after the long name, so reading it back shows that the omitted timer left no stray
    // bytes before it.
    registry.GetOrCreate("z")->AddTime(3.0f);
    TimerRegistry back;
    Load(back, Saved(registry));
    EXPECT_EQ(back.GetCount(), 2u);
    ASSERT_NE(back.Find("a"), nullptr);
    ASSERT_NE(back.Find("z"), nullptr);
    EXPECT_FLOAT_EQ(back.Find("z")->GetElapsed(), 3.0f);
}

} // namespace
