#pragma once
// Small tests shared by the player's update, its ground movement and its riding: whether a
// position or a rotation moved enough to count.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/characters/actor/ActorStateDef.h"

#include <cmath>
#include <cstdint>

namespace player_step {

// Positions closer than this per component count as unchanged.
constexpr float PositionTolerance = 5e-5f;

inline bool NearlyEqual(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) <= PositionTolerance && std::abs(a.y - b.y) <= PositionTolerance &&
           std::abs(a.z - b.z) <= PositionTolerance;
}
// Rotations are compared exactly.
inline bool SameRotation(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace player_step
