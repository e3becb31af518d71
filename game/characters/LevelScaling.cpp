#include "game/characters/LevelScaling.h"

float LevelScalingFactor(int32_t level, int32_t startLevel, int32_t endLevel, float factor) {
    if (level < startLevel) return 1.0f;
    if (level > endLevel || endLevel <= startLevel) return factor;
    // In 64 bits: level data may span more than the int range.
    const float span = float(int64_t(endLevel) - startLevel);
    return 1.0f + ((factor - 1.0f) / span) * float(int64_t(level) - startLevel);
}
