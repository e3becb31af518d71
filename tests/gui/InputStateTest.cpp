/*
 * Drives the key state through a hand-moved wall clock, so that press and hold times are exact to
 * the millisecond. Key calls only record what happened; the following Update turns them into
 * pressed, held and released states.
 */
#include "gui/InputState.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

// Keeps its value from test to test, so the tests rely on time differences and not on absolute
// times.
int64_t clockMs = 1000000;

WallTime TestClock() {
    // Splits into seconds and microseconds: 1000399 ms becomes 1000 s and 399000 us.
    return WallTime{clockMs / 1000, static_cast<int32_t>(clockMs % 1000) * 1000};
}

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override { SetWallClock(TestClock); }
    void TearDown() override { SetWallClock(nullptr); }
    void Step(int64_t ms) {
        clockMs += ms;
        input.Update();
    }
    InputState input;
};

TEST_F(InputStateTest, ADownAndUpInOneStep) {
    input.SetKeyDown(5);
    input.SetKeyUp(5);
    Step(40);
    EXPECT_TRUE(input.IsKeyDown(5)); // the up was consumed without effect
    EXPECT_TRUE(input.WasPressed(5));
    // The key is already down from the first pair, so this time the up takes effect.
    input.SetKeyDown(5);
    input.SetKeyUp(5);
    Step(40);
    EXPECT_FALSE(input.IsKeyDown(5));
    EXPECT_TRUE(input.WasReleased(5));
    Step(40);
    EXPECT_FALSE(input.WasReleased(5)); // for one update only
    EXPECT_FALSE(input.SetKeyDown(64));
    EXPECT_FALSE(input.SetKeyUp(-1));
}

TEST_F(InputStateTest, HeldFrom400Ms) {
    input.SetKeyDown(1);
    input.SetKeyDown(2);
    Step(0);
    EXPECT_TRUE(input.IsShortPress(1));
    // Both keys are now 399 ms old, one short of the hold limit.
    clockMs += 399;
    input.SetKeyUp(1);
    input.Update();
    EXPECT_FALSE(input.IsHeld(1));
    EXPECT_TRUE(input.WasReleased(1));
    EXPECT_TRUE(input.IsHeld(2) == false);
    Step(1);
    EXPECT_TRUE(input.IsHeld(2));
    EXPECT_FALSE(input.IsShortPress(2));
    input.SetKeyUp(2);
    Step(40);
    EXPECT_TRUE(input.WasReleased(2));
    EXPECT_FALSE(input.IsHeld(2));
    EXPECT_EQ(input.GetPressTime(2), 0);
}

TEST_F(InputStateTest, AClockSetBackDelaysTheHold) {
    input.SetKeyDown(3);
    Step(0);
    clockMs -= 10000;
    // The 40 ms here don't count: the hold is measured from this first update that sees the
    // earlier time, and needs 399 + 1 ms more.
    Step(40);
    EXPECT_FALSE(input.IsHeld(3));
    Step(399);
    EXPECT_FALSE(input.IsHeld(3));
    Step(1);
    EXPECT_TRUE(input.IsHeld(3));
}

TEST_F(InputStateTest, ClearForgetsAHeldKey) {
    input.SetKeyDown(9);
    Step(500);
    Step(500);
    EXPECT_TRUE(input.IsHeld(9));
    input.Clear();
    EXPECT_FALSE(input.IsKeyDown(9));
    // Clear has forgotten the press, so this up has nothing to release.
    input.SetKeyUp(9);
    Step(40);
    EXPECT_FALSE(input.WasReleased(9));
    EXPECT_EQ(input.GetReleasedSet(), 0u);
}

} // namespace
