// Limits of where a character may turn.
#include "game/characters/ClampRotationYaw.h"
#include "tests/game/characters/Headings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace headings;

TEST(ClampRotationYaw, HeadingsOutsideTheArcGoToTheNearerEnd) {
    struct Case {
        float heading, minimum, maximum, expected;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 0.5f},  // inside
        {1.5f, 0.0f, 1.0f, 1.0f},  // past the end
        {-0.2f, 0.0f, 1.0f, 0.0f}, // before the start
        {-2.8f, 0.0f, 1.0f, 1.0f}, // nearer the end the other way round
        {-2.0f, 0.0f, 1.0f, 0.0f},  {7.0f, 0.0f, 1.5f, 7.0f - 2 * Pi}, // a full turn more, inside
        {1.0f, 0.0f, 2 * Pi, 1.0f}, // a full arc keeps everything
    };
    for (const Case& c : cases) {
        const Quat q = ClampRotationYaw(AboutZ(c.heading), c.minimum, c.maximum);
        EXPECT_NEAR(AngleBetween(HeadingOf(q), HeadingOf(AboutZ(c.expected))), 0.0f, 1e-4f)
            << c.heading;
    }
}

TEST(ClampRotationYaw, PitchAndRollAreKept) {
    Quat tilted;
    QuaternionFromEuler(tilted, 0.3f, 0.2f, 2.0f);
    Vec3 angles;
    QuaternionToEuler(ClampRotationYaw(tilted, 0.0f, 1.0f), angles);
    EXPECT_NEAR(angles.x, 0.3f, 1e-4f);
    EXPECT_NEAR(angles.y, 0.2f, 1e-4f);
    EXPECT_NEAR(angles.z, 1.0f, 1e-4f);
}

} // namespace
