#include "game/objects/RaceDef.h"

#include <algorithm>

bool RaceDef::GetRacerPlace(const Entity* racer, int32_t& placing) const {
    placing = int32_t(std::find(ranking.begin(), ranking.end(), racer) - ranking.begin());
    if (placing < playerPlacing) return false;
    ++placing;
    return true;
}

// Least form until races run.
bool RaceDef::GetPlacePosition(uint32_t, Vec3& out) const {
    out = {};
    return false;
}
