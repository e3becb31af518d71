#pragma once
// The rules of firing that need no handler: how far a fire period has run, an NPC's aim error,
// the combo hits' factor, the point a player's shot aims at, and the attack track of a body part.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class ActorStateDef;
class Entity;
struct StateEventTrack;

// The milliseconds since the last shot over the period; a period of 0 or less has always run.
float PeriodFraction(int32_t sinceShotMs, int32_t periodMs);
// An NPC's aim error at that squared distance from its target: the deviation (a fraction of the
// detection range) grows with the squared distance up to the full error at the detection range.
// 0 without a range or at distance 0.
float NpcAimError(float distanceSquared, float detectionRange, float deviation);
// The hit factor of a blade's combo hits (actions 16 and 17); 1 for other actions.
float ComboHitFactor(int32_t action, float damageInc);
// Where a player's shot from the muzzle aims, looking from the camera along the unit forward:
// the first receiver or geometry on the camera ray level with the muzzle, else the camera ray's
// point range away from the muzzle, else (the ray passes farther) the end of the segment.
Vec3 PlayerAimPoint(const Vec3& camera, const Vec3& forward, const Vec3& muzzle, float range,
                    const Entity* shooter);
// The forward axis of a rotation: the image of (0, -1, 0).
Vec3 ForwardOf(const Quat& rotation);
// The state's attack track with that id (its final value); null when none.
const StateEventTrack* FindAttackTrack(const ActorStateDef& state, int32_t id);
// The yaw, or the nearer bound when no whole-turn shift of it lies in [minYaw, maxYaw] (a tie
// goes to maxYaw).
float ClampBeamYaw(float yaw, float minYaw, float maxYaw);
// The beam's rotation with its yaw within 36 degrees of the owner's; its tilt is kept.
Quat LimitBeamRotation(const Quat& rotation, float ownerYaw);
