/*
 * Turns an item's stat and the extremes of that stat into a bar's value and maximum. Most bars
 * shift or pad the stat first and then pass through Log, which holds the shared guard.
 */
#include "gui/menus/StatBarScale.h"

#include <cmath>

namespace stat_bar_scale {

Bar Log(float valueArgument, float maxArgument) {
    // The negated comparisons also catch NaN, for which every comparison is false.
    if (!(valueArgument > 0) || !(maxArgument > 0) || !std::isfinite(valueArgument) ||
        !std::isfinite(maxArgument))
        return {};
    return {logf(valueArgument), logf(maxArgument)};
}

Bar Damage(float damage, float largestDamage) {
    return Log(damage, largestDamage);
}

Bar Range(float range, float smallestRange, float largestRange) {
    float spread = largestRange - smallestRange;
    // When all ranges are equal the spread is 0, so Log returns the empty bar.
    return Log(range - smallestRange + 0.005f * spread, 0.995f * spread);
}

Bar PlusOne(float stat, float largest) {
    return Log(stat + 1, largest + 1);
}

Bar HorseSpeed(float stat, float smallest, float largest) {
    float r = largest - smallest;
    // With smallest 10 and largest 30, a stat of 10 gives log 2 against log 20.
    return Log(stat + 1 - smallest + 0.05f * r, r + 1 - 0.05f * r);
}

Bar HorseStamina(float stat, float smallest, float largest) {
    float r = largest - smallest;
    return {stat - smallest + 0.05f * r, r - 0.05f * r};
}

Bar HorseRecovery(float stat, float smallest, float largest) {
    float r = largest - smallest;
    return Log(stat - smallest + 1 + 0.1f * r, r + 1 - 0.1f * r);
}

} // namespace stat_bar_scale
