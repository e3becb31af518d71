#pragma once
// Particle angles are integers: 2048 units per turn in the template, radians times this factor.
#include <cstdint>

constexpr float AngleUnitsPerRadian = 325.96f;
constexpr float FullTurnRadians = 6.2831855f;
// A key is chosen by the particle's age in steps of 64 ms.
constexpr int32_t KeyShiftMs = 6;
constexpr int32_t MsPerKey = 1 << KeyShiftMs;

inline int32_t RadiansToAngleUnits(float radians) {
    return static_cast<int32_t>(radians * AngleUnitsPerRadian);
}
