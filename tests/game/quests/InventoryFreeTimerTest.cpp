// The free-item timer in wall-clock time: its split into hours, minutes and seconds, a restart
// in between, the 32-bit wrap of the stamp and a clock that goes back.
#include "game/quests/Inventory.h"

#include "engine/core/MemoryStream.h"
#include "game/quests/ItemDef.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int64_t HourMs = 3600000;

class InventoryFreeTimerTest : public ::testing::Test {
protected:
    InventoryFreeTimerTest() {
        // Seconds × 1000 just below the 32-bit wrap once an hour has passed.
        clock.Set(int64_t(UINT32_MAX / 1000) - 1800, 0);
        lantern.freePeriodMs = float(HourMs);
        inventory.RegisterItem(&lantern);
    }
    Inventory::Entry* Entry() { return inventory.GetEntry(&lantern); }
    bool Left(Inventory& from, int32_t& h, int32_t& m, int32_t& s) {
        return from.GetFreeTimeLeft(from.GetEntry(&lantern), h, m, s);
    }

    TestClock clock;
    ItemDef lantern;
    Inventory inventory;
};

TEST_F(InventoryFreeTimerTest, ABoughtItemIsFreeAgainAfterItsPeriodAcrossARestartAndTheWrap) {
    int32_t h = -1, m = -1, s = -1;
    inventory.StartFreeItemTimer(Entry());
    clock.AdvanceMs(1000);
    EXPECT_FALSE(Left(inventory, h, m, s));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);

    // Saved, and loaded by a new game half an hour later: the stamp passes the wrap meanwhile.
    MemoryStream saved;
    inventory.Save(saved);
    clock.AdvanceMs(HourMs / 2);
    Inventory restarted;
    restarted.RegisterItem(&lantern);
    MemoryStream in(saved.GetBuffer().Data(), uint32_t(saved.GetBuffer().Size()), PooledString());
    ASSERT_TRUE(restarted.Load(in));
    EXPECT_FALSE(Left(restarted, h, m, s));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 29);
    EXPECT_EQ(s, 59);
    clock.AdvanceMs(HourMs / 2 - 2000);
    EXPECT_FALSE(restarted.UpdateFreeTimer(restarted.GetEntry(&lantern)));
    clock.AdvanceMs(1000);
    EXPECT_TRUE(Left(restarted, h, m, s));
    EXPECT_EQ(h + m + s, 0);
}

TEST_F(InventoryFreeTimerTest, ALongPeriodSplitsIntoWholeHoursMinutesAndSeconds) {
    // 1 h 46 min 59.999 s left: a split through a float minute count gives 1 h 47 min and -1 s.
    lantern.freePeriodMs = float(2 * HourMs);
    inventory.StartFreeItemTimer(Entry());
    clock.AdvanceMs(2 * HourMs - 6419999);
    int32_t h = -1, m = -1, s = -1;
    EXPECT_FALSE(Left(inventory, h, m, s));
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 46);
    EXPECT_EQ(s, 59);
}

TEST_F(InventoryFreeTimerTest, AClockThatWentBackCountsAsThePeriodPassed) {
    inventory.StartFreeItemTimer(Entry());
    clock.AdvanceMs(-5000);
    EXPECT_TRUE(inventory.UpdateFreeTimer(Entry()));
    EXPECT_EQ(Entry()->freeTimeLeft, 0);

    // A saved time left beyond the period is held to the period.
    Entry()->freeTimeLeft = int32_t(HourMs * 5);
    inventory.UpdateFreeTimer(Entry());
    EXPECT_EQ(Entry()->freeTimeLeft, int32_t(HourMs));
}

TEST_F(InventoryFreeTimerTest, ItemsWithoutAPeriodAreNeverTimed) {
    ItemDef rope;
    inventory.RegisterItem(&rope);
    int32_t h = 0, m = 0, s = 0;
    EXPECT_FALSE(inventory.UpdateFreeTimer(inventory.GetEntry(&rope)));
    EXPECT_TRUE(inventory.GetFreeTimeLeft(inventory.GetEntry(&rope), h, m, s));
    EXPECT_TRUE(inventory.GetFreeTimeLeft(nullptr, h, m, s));
    EXPECT_FALSE(inventory.UpdateFreeTimer(nullptr));
}

} // namespace
