/*
 * Exercises VirtualPad with both of its inputs, touches in its zone and hardware keys, and checks
 * the angle, strength and keys that come out. The pad follows a slot of TouchManager and its keys
 * show up in InputState, so the fixture holds all three and steps them in a fixed order. Timing
 * matters: a key requested in one step may be visible only after the next.
 */
#include "gui/VirtualPad.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t StepMs = 40;

float Radians(float degrees) {
    return degrees * 0.017453292f;
}

TEST(VirtualPadTest, SectorBoundsBelongToTheLowerSector) {
    // The sectors are not centred evenly: sector 0 runs from about -22 to 23 degrees, so 23.1
    // gives 1 and -22.1 gives 7. Angles beyond a half turn wrap: 540 - 360 = 180 gives sector 4,
    // as does -180.
    const struct {
        float degrees;
        int32_t sector;
    } cases[] = {{22.9f, 0}, {23.1f, 1},  {-21.9f, 0}, {-22.1f, 7}, {180.0f, 4},
                 {90.0f, 2}, {-90.0f, 6}, {540.0f, 4}, {-180.0f, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(VirtualPad::SectorOf(Radians(c.degrees)), c.sector) << c.degrees;
}

class PadTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        touches.AddKeyZone({0, 160, 160, 320}, VirtualPad::PadZoneKey);
        pad.Reset();
    }
    // One logic step in the controller's order; touch changes are applied last.
    void Step() {
        pad.Update(StepMs);
        pad.UpdateDirection(pad.angle);
        input.Update();
        touches.Update();
    }
    // The extra update puts the touch in its slot before the next Step, whose pad update runs
    // ahead of its own touch update.
    void TouchDown(int32_t pointer, int32_t x, int32_t y) {
        touches.PushTouchDown(pointer, x, y);
        touches.Update();
    }
    InputState input;
    TouchManager touches;
    VirtualPad pad;
};

TEST_F(PadTouchTest, DeflectionGivesStrengthAndKeys) {
    TouchDown(1, 60, 250);
    Step();
    ASSERT_EQ(pad.touch, &touches.GetSlot(0));
    // The pad centres itself where the finger lands, and the deflections below are measured from
    // there.
    EXPECT_EQ(pad.centre[0], 60);
    const struct {
        int32_t dx;
        float strength;
        bool walk, run;
    } cases[] = {{2, 0.0f, false, false}, {15, 0.5f, true, false}, {35, 1.0f, false, true}};
    for (const auto& c : cases) {
        touches.PushTouchMove(1, 60 + c.dx, 250);
        touches.Update();
        Step();
        EXPECT_NEAR(pad.strength, c.strength, 1e-5) << c.dx;
        Step(); // the keys requested in the last step are applied by this one's update
        EXPECT_EQ(input.IsKeyDown(VirtualPad::DeflectedKey), c.strength != 0) << c.dx;
        EXPECT_EQ(input.IsKeyDown(VirtualPad::FirstSectorKey), c.strength != 0) << c.dx;
        EXPECT_EQ(input.IsKeyDown(VirtualPad::WalkKey), c.walk) << c.dx;
        EXPECT_EQ(input.IsKeyDown(VirtualPad::RunKey), c.run) << c.dx;
        const float reach =
            std::hypot(pad.knobPos[0] - pad.basePos[0], pad.knobPos[1] - pad.basePos[1]);
        EXPECT_LE(reach, VirtualPad::KnobRadius + 1e-4f);
    }
    touches.PushTouchUp(1, 95, 250);
    touches.Update();
    Step();
    EXPECT_EQ(pad.touch, nullptr);
    EXPECT_EQ(pad.strength, 0);
}

TEST_F(PadTouchTest, DoubleTapOnlyForTwoQuickTouches) {
    bool taps[3] = {};
    for (int i = 0; i < 15; ++i) Step(); // no double tap in the first 500 ms
    for (int i = 0; i < 3; ++i) {
        // Each round takes three steps, 120 ms, so the second touch goes down 120 ms after the
        // first and the third 120 ms after the double tap.
        TouchDown(i + 1, 60, 250);
        Step();
        taps[i] = pad.doubleTap;
        touches.PushTouchUp(i + 1, 60, 250);
        touches.Update();
        Step();
        Step();
    }
    EXPECT_FALSE(taps[0]);
    EXPECT_TRUE(taps[1]);
    EXPECT_FALSE(taps[2]); // within 500 ms of the double tap
}

TEST_F(PadTouchTest, HardwareUpAndLeft) {
    pad.KeyDown(28);
    pad.KeyDown(30);
    EXPECT_NEAR(pad.angle, Radians(135), 1e-6);
    EXPECT_EQ(pad.strength, 1.0f);
    Step();
    // 135 degrees is a single diagonal sector, so key 29 stands for both keys and 28 is not held
    // itself.
    EXPECT_TRUE(input.IsKeyDown(29));
    EXPECT_TRUE(input.IsKeyDown(VirtualPad::DeflectedKey));
    EXPECT_TRUE(input.IsKeyDown(VirtualPad::RunKey));
    EXPECT_FALSE(input.IsKeyDown(28));
    pad.KeyUp(28);
    pad.KeyUp(30);
    // The keys were held for just one step of 40 ms, which counts as a short tap.
    EXPECT_TRUE(pad.shortTap);
    EXPECT_EQ(pad.strength, 0);
    Step();
    EXPECT_FALSE(input.IsKeyDown(29));
    EXPECT_FALSE(input.IsKeyDown(VirtualPad::DeflectedKey));
}

TEST_F(PadTouchTest, FadesOutAfterTheTouchAndGoesHome) {
    TouchDown(1, 100, 200);
    Step();
    touches.PushTouchUp(1, 100, 200);
    touches.Update();
    // The limit of 40 steps, 1600 ms, makes a pad that never fades fail the check below instead of
    // looping for ever.
    for (int i = 0; i < 40 && pad.alpha > 0; ++i) Step();
    EXPECT_EQ(pad.alpha, 0);
    EXPECT_EQ(pad.centre[0], pad.home[0]);
}

} // namespace
