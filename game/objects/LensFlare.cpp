#include "game/objects/LensFlare.h"

bool LensFlare::SetDaytime(int32_t daytime) {
    const bool toDay = daytime != Night;
    if (toDay == day) return false;
    day = toDay;
    return true;
}
