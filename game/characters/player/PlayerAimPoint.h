#pragma once
// The geometry of the player's aim: the point it aims at never comes closer to the player than
// the keep-out distance along the camera ray, and a target it looks at (not aims at) is pushed
// out to the same distance across the ground, so that the head does not bend down to it.
#include "engine/core/Vec3.h"

namespace player_aim {

constexpr float KeepOutDistance = 5.0f;

// The aim point on the ray from camera to rayEnd: when it lies within the keep-out distance of
// the player's projection on the ray, the point that distance beyond the projection.
Vec3 KeepAimPointAhead(const Vec3& camera, const Vec3& rayEnd, const Vec3& player,
                       const Vec3& aimPoint);

// A look target within the keep-out distance of the player across the ground moved out to it
// along the horizontal direction toward it, its height kept.
Vec3 PushLookPointOut(const Vec3& player, const Vec3& target);

} // namespace player_aim
