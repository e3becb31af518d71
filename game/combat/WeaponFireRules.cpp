/*
 * Works out the numbers behind a shot from its arguments: timing, aim error, combo damage, a
 * player's aim point, a state's attack track and how far a beam may turn. The functions keep no
 * state and need no order of calls. Only PlayerAimPoint looks beyond its arguments, asking the
 * damage receivers and then the collision world what the camera ray meets.
 */
#include "game/combat/WeaponFireRules.h"

#include "engine/core/StateMachineData.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/DamageReceiver.h"
#include "scene/collision/CollisionHit.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace collision;

namespace {

constexpr int32_t ComboOneAction = 16;
constexpr int32_t ComboTwoAction = 17;
// The beam turns at most this far from the owner's facing (36 degrees).
constexpr float BeamYawLimit = 0.62831855f;
constexpr float AngleTolerance = 5e-5f;
constexpr float TwoPi = 6.2831855f;

} // namespace

float PeriodFraction(int32_t sinceShotMs, int32_t periodMs) {
    return periodMs > 0 ? float(sinceShotMs) / float(periodMs) : FLT_MAX;
}

float NpcAimError(float distanceSquared, float detectionRange, float deviation) {
    const float rangeSquared = detectionRange * detectionRange;
    // The negated test also turns away a NaN range.
    if (!(rangeSquared > 0.0f) || !std::isfinite(rangeSquared)) return 0.0f;
    const float k = std::clamp(distanceSquared / rangeSquared, 0.0f, 1.0f);
    // With a range of 20, a deviation of 0.1 and a target 10 away, k is 100 / 400 = 0.25 and the
    // error 0.5.
    const float error = k * detectionRange * deviation;
    return std::isfinite(error) ? error : 0.0f;
}

float ComboHitFactor(int32_t action, float damageInc) {
    if (action == ComboOneAction) return damageInc + 1.0f;
    if (action == ComboTwoAction) return 2.0f * damageInc + 1.0f;
    return 1.0f;
}

Vec3 PlayerAimPoint(const Vec3& c, const Vec3& f, const Vec3& p, float range,
                    const Entity* shooter) {
    // The segment starts level with the muzzle: nothing between the camera and the player counts.
    const float t = Dot(f, Sub(p, c));
    float from = 0.0f;
    if (t > range)
        from = range;
    else if (t >= 0.0f)
        from = t;
    const Vec3 start = Add(c, Scale(f, from));
    const Vec3 end = Add(c, Scale(f, from + range));
    Vec3 point;
    Quat rotation;
    int32_t mask = 0;
    // Receivers are asked first, so one on the ray wins even over nearer geometry.
    if (DamageReceiver::FindFirstHit(start, end, point, rotation, mask, shooter, -1)) return point;
    CollisionWorld* world = CollisionWorld::GetInstance();
    CollisionHit hit;
    if (world && range > 0.0f && world->RayCast(start, f, range, point, hit)) return point;
    const Vec3 u = Sub(p, c);
    Vec3 along = Sub(end, start);
    Vec3Normalize(along);
    const float fu = Dot(along, u);
    // Cuts the ray with the sphere of radius range about the muzzle. For range 10 and a muzzle 6
    // off the ray, disc is 64; from a start level with the muzzle, s lies 8 behind it, so reach is
    // 8 ahead.
    const float disc = range * range - LengthSquared(u) + fu * fu;
    if (!(disc >= 0.0f)) return end;
    const float s = fu - std::sqrt(disc);
    const float reach = std::sqrt(LengthSquared(Sub(Sub(start, c), Scale(f, s))));
    return Add(start, Scale(f, reach));
}

Vec3 ForwardOf(const Quat& rotation) {
    Vec3 out;
    QuaternionRotateVector(out, rotation, Vec3{0.0f, -1.0f, 0.0f});
    return out;
}

const StateEventTrack* FindAttackTrack(const ActorStateDef& state, int32_t id) {
    // The attack tracks sit in one track list, the last of them being attackTrack.
    if (!state.attackTrack || state.attackTracks.empty()) return nullptr;
    // The difference in index is the step back from the last track: with the last at 7 and a match
    // at 5, the result is attackTrack - 2.
    const int32_t lastIndex = state.attackTracks.back().trackIndex;
    for (const StateAttackTrack& t : state.attackTracks)
        if (t.finalValue == id) return state.attackTrack - (lastIndex - t.trackIndex);
    return nullptr;
}

float ClampBeamYaw(float yaw, float minYaw, float maxYaw) {
    // The yaw's whole-turn shift at or above the lower bound.
    const float shifted = minYaw + std::fmod(std::fmod(yaw - minYaw, TwoPi) + TwoPi, TwoPi);
    if (shifted <= maxYaw) return yaw;
    const float above = shifted - maxYaw;
    // The way up and round to minYaw. For bounds of -0.63 and 0.63, a yaw of 3 is 2.37 past the
    // upper and 2.65 short of the lower, so maxYaw is returned.
    const float below = minYaw + TwoPi - shifted;
    return above <= below ? maxYaw : minYaw;
}

Quat LimitBeamRotation(const Quat& rotation, float ownerYaw) {
    Vec3 angles;
    QuaternionToEuler(rotation, angles);
    const float yaw = ClampBeamYaw(angles.z, ownerYaw - BeamYawLimit, ownerYaw + BeamYawLimit);
    // An unchanged yaw returns the rotation as given, without a trip through Euler angles.
    if (!(std::fabs(yaw - angles.z) > AngleTolerance)) return rotation;
    // Only the yaw is limited: the beam still tilts up and down.
    Quat out;
    QuaternionFromEuler(out, angles.x, angles.y, yaw);
    return out;
}
