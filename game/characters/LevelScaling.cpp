#include "game/characters/LevelScaling.h"

float LevelScalingFactor(int32_t level, int32_t startLevel, int32_t endLevel, float factor) {
    if (level < startLevel) return 1.0f;
    if (level > endLevel || endLevel <= startLevel) return factor;
    return 1.0f + ((factor - 1.0f) / float(endLevel - startLevel)) * float(level - startLevel);
}
