#pragma once
// The factor by which an NPC definition scales a value with the player's level index: 1 below
// the start level, the full factor above the end level and a straight ramp between. A ramp
// without length (end not above start) gives 1 below the start and the full factor from it on.
#include <cstdint>

float LevelScalingFactor(int32_t level, int32_t startLevel, int32_t endLevel, float factor);
