// The stat bars' scaling: logarithms of the stats, and no bar where a logarithm has no value.
#include "gui/menus/StatBarScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using stat_bar_scale::Bar;

void ExpectBar(Bar got, float value, float maxValue, const char* name) {
    EXPECT_NEAR(got.value, value, 1e-5f) << name;
    EXPECT_NEAR(got.maxValue, maxValue, 1e-5f) << name;
}

TEST(StatBarScale, BarsShowLogarithmsAndNothingForNonPositiveArguments) {
    using namespace stat_bar_scale;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Bar got;
        float value, maxValue;
    } cases[] = {
        {"damage", Damage(10, 100), logf(10), logf(100)},
        {"range shifted by the smallest", Range(10, 10, 110), logf(0.5f), logf(99.5f)},
        {"fire rate plus one", PlusOne(3, 7), logf(4), logf(8)},
        {"horse speed", HorseSpeed(12, 10, 30), logf(4), logf(20)},
        {"horse stamina, no log", HorseStamina(15, 10, 30), 6, 19},
        {"horse recovery", HorseRecovery(0.5f, 0.25f, 1), logf(1.325f), logf(1.675f)},
        // Every weapon as far as the others, every horse alike: a spread of 0.
        {"range without spread", Range(10, 10, 10), 0, 0},
        {"speed without spread", HorseSpeed(10, 10, 10), 0, 0},
        {"stamina without spread", HorseStamina(10, 10, 10), 0, 0},
        {"recovery without spread", HorseRecovery(1, 1, 1), 0, 0},
        // A weapon that does no damage, or a stat that went negative: no bar, not -inf.
        {"no damage", Damage(0, 100), 0, 0},
        {"no largest damage", Damage(5, 0), 0, 0},
        {"negative rate", PlusOne(-2, 5), 0, 0},
        {"not a number", Damage(nan, 5), 0, 0},
        {"infinite", Damage(inf, 5), 0, 0},
    };
    for (const Case& c : cases) ExpectBar(c.got, c.value, c.maxValue, c.name);
}

} // namespace
