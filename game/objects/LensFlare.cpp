#include "game/objects/LensFlare.h"

void LensFlare::SetDaytime(bool isDay) {
    if (isDay == day) return;
    day = isDay;
    ++switchCount;
}
