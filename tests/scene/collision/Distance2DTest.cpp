/*
 * Runs tables of known answers through the 2D point-to-segment distance and the splitting of
 * milliseconds into hours, minutes and seconds.
 */
#include "scene/collision/Distance2D.h"
#include "scene/graph/SplitMilliseconds.h"

#include <gtest/gtest.h>

namespace {

TEST(Distance2D, PointsToSegmentsAndLines) {
    // For the point (7, 4) the clamped distance is measured to B at (4, 0), giving 5 from the
    // offsets 3 and 4; unclamped, it is measured to the line y = 0, giving 4.
    const struct {
        const char* what;
        float ax, ay, bx, by, px, py;
        bool clamp;
        float expected;
    } cases[] = {
        {"beside the middle", 0, 0, 4, 0, 2, 3, true, 3},
        {"beyond B, clamped", 0, 0, 4, 0, 7, 4, true, 5},
        {"beyond B, to the line", 0, 0, 4, 0, 7, 4, false, 4},
        {"before A, clamped", 0, 0, 4, 0, -3, -4, true, 5},
        {"A = B", 1, 1, 1, 1, 4, 5, true, 5},
        {"A = B, unclamped", 1, 1, 1, 1, 4, 5, false, 5},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PointSegmentDistance2D(c.ax, c.ay, c.bx, c.by, c.px, c.py, c.clamp),
                        c.expected)
            << c.what;
    EXPECT_FLOAT_EQ(Distance2D(0, 0, 3, 4), 5);
}

TEST(SplitMilliseconds, WholeHoursMinutesAndSeconds) {
    // Leftover milliseconds are dropped, not rounded, and hours do not wrap at 24.
    const struct {
        int32_t ms, hours, minutes, seconds;
    } cases[] = {{3723000, 1, 2, 3},
                 {6419999, 1, 46, 59},
                 {0, 0, 0, 0},
                 {59999, 0, 0, 59},
                 {360000000, 100, 0, 0}};
    for (const auto& c : cases) {
        // No case expects -1, so an output left unwritten fails.
        int32_t h = -1, m = -1, s = -1;
        SplitMilliseconds(c.ms, h, m, s);
        EXPECT_EQ(h, c.hours) << c.ms;
        EXPECT_EQ(m, c.minutes) << c.ms;
        EXPECT_EQ(s, c.seconds) << c.ms;
    }
}

} // namespace
