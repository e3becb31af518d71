#pragma once
// The inventory's stat bars show logarithms, as weapon and horse stats differ by orders of
// magnitude between items: each bar's value and maximum.
#include <cstdint>

namespace stat_bar_scale {
struct Bar {
    float value = 0;
    float maxValue = 0;
    bool operator==(const Bar&) const = default;
};

// log of both; a logarithm of a number that is not above 0 (or not finite) makes the whole bar
// 0 and 0, which draws nothing, rather than a bar of infinities or NaN.
Bar Log(float valueArgument, float maxArgument);

// The weapon bars. The range bar shifts by the smallest range so that the shortest weapon
// still shows a sliver.
Bar Damage(float damage, float largestDamage);
Bar Range(float range, float smallestRange, float largestRange);
// Fire rate, reload speed and clip size: log(stat + 1).
Bar PlusOne(float stat, float largest);

// The horse bars over all horse items, with smallest m and largest stat of them.
Bar HorseSpeed(float stat, float smallest, float largest);    // speed without boost, top speed
Bar HorseStamina(float stat, float smallest, float largest);  // no logarithm
Bar HorseRecovery(float stat, float smallest, float largest); // 1 / restore delay
} // namespace stat_bar_scale
