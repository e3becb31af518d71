#include "game/characters/HudReadouts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t Minutes = 60000;
constexpr int32_t Seconds = 1000;

TEST(HudReadoutsTest, ShownTimerPadsEachPartAndStopsAtZero) {
    const struct {
        int32_t ms;
        const char* text;
    } cases[] = {
        {9 * Minutes + 5 * Seconds, "09:05"},
        {12 * Minutes + 7 * Seconds, "12:07"},
        {3 * Minutes + 45 * Seconds, "03:45"},
        {15 * Minutes + 30 * Seconds, "15:30"},
        {59 * Seconds + 999, "00:59"}, // whole seconds, never rounded up
        {999, "00:00"},
        {-1500, "00:00"}, // a timer past its end shows no negative time
        {100 * Minutes, "100:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatShownTimer(c.ms), c.text) << c.ms;
}

TEST(HudReadoutsTest, ThreatIconByRatioAndNoneForZeros) {
    const struct {
        float targetHealth, damageToTarget, playerHealth, targetDamage;
        int32_t frame;
    } cases[] = {
        {100, 10, 100, 20, NoThreatIcon}, // ratio 2
        {300, 10, 100, 10, ThreatFrame},  // exactly 3
        {800, 10, 100, 10, ThreatFrame},  // exactly 8 is not above it
        {900, 10, 100, 10, HighThreatFrame},
        {900, 0, 100, 10, NoThreatIcon}, // the player cannot hurt it yet
        {900, 10, 100, 0, NoThreatIcon}, // a target without a weapon's damage
        {0, 10, 100, 10, NoThreatIcon},
        {900, 10, 0, 10, NoThreatIcon},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThreatIconFrame(c.targetHealth, c.damageToTarget, c.playerHealth, c.targetDamage),
                  c.frame)
            << c.targetHealth << " " << c.damageToTarget << " " << c.playerHealth << " "
            << c.targetDamage;
}

TEST(HudReadoutsTest, EdgeArrowSitsInsideTheEdgeTheRayMeets) {
    constexpr float Pi = 3.14159265f;
    const struct {
        float x, y;
        bool behind;
        bool placed;
        float ax, ay, angle;
    } cases[] = {
        {-100, 240, false, true, 50, 240, Pi},         // left, 50 inward
        {800, 240, false, true, 620, 240, 0},          // right, 20 inward
        {320, 700, false, true, 320, 460, Pi / 2},     // bottom, 20 up
        {800, 240, true, true, 50, 240, Pi},           // behind the camera: the opposite side
        {320, 600, true, false, 0, 0, 0},              // behind, mirrored above the top: no edge
        {400, 300, false, false, 0, 0, 0},             // on screen: the ray ends before any edge
        {-320, 880, false, true, 80, 460, 3 * Pi / 4}, // below the corner: the left edge misses
    };
    for (const auto& c : cases) {
        EdgeArrow arrow;
        const bool placed = PlaceEdgeArrow(c.x, c.y, c.behind, 640, 480, &arrow);
        ASSERT_EQ(placed, c.placed) << c.x << " " << c.y << " " << c.behind;
        if (!placed) continue;
        EXPECT_NEAR(arrow.x, c.ax, 0.01f) << c.x << " " << c.y;
        EXPECT_NEAR(arrow.y, c.ay, 0.01f) << c.x << " " << c.y;
        EXPECT_NEAR(arrow.angle, c.angle, 0.001f) << c.x << " " << c.y;
    }
}

} // namespace
