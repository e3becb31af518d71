/*
 * Two functions without state keep aim and look points KeepOutDistance away from the player, along
 * the camera ray or across the ground.
 */
#include "game/characters/player/PlayerAimPoint.h"

#include <algorithm>
#include <cmath>

namespace player_aim {

Vec3 KeepAimPointAhead(const Vec3& camera, const Vec3& rayEnd, const Vec3& player,
                       const Vec3& aimPoint) {
    Vec3 d{rayEnd.x - camera.x, rayEnd.y - camera.y, rayEnd.z - camera.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    Vec3Normalize(d);
    const float along =
        d.x * (player.x - camera.x) + d.y * (player.y - camera.y) + d.z * (player.z - camera.z);
    // A player behind the camera gives 0, one past the ray's end gives length, so q stays on the
    // ray.
    const float t = std::clamp(along, 0.0f, length);
    const Vec3 q{camera.x + t * d.x, camera.y + t * d.y, camera.z + t * d.z};
    const float dx = aimPoint.x - q.x, dy = aimPoint.y - q.y, dz = aimPoint.z - q.z;
    // With q at 10 along the ray, an aim point at 12 is 2 away and moves to 15.
    if (dx * dx + dy * dy + dz * dz >= KeepOutDistance * KeepOutDistance) return aimPoint;
    return {q.x + KeepOutDistance * d.x, q.y + KeepOutDistance * d.y, q.z + KeepOutDistance * d.z};
}

Vec3 PushLookPointOut(const Vec3& player, const Vec3& target) {
    const float dx = target.x - player.x, dy = target.y - player.y;
    const float squared = dx * dx + dy * dy;
    if (squared >= KeepOutDistance * KeepOutDistance) return target;
    // A target straight above or below gives no direction to push along.
    if (squared == 0.0f) return target;
    // A target 3 away gets the factor 5/3 and lands 5 away.
    const float scale = KeepOutDistance / std::sqrt(squared);
    return {player.x + dx * scale, player.y + dy * scale, target.z};
}

} // namespace player_aim
