#pragma once
// Helpers of the AI character's locomotion: the quick square root its distances use, the
// character's and its mount's axes, turning the body, and the reach and sight of its weapon.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionMath.h"

#include <cstdint>

class AICharacter;
class NPCDef;
class Vehicle;

namespace ai_steering {

// The vector helpers the locomotion files use.
using collision::Add;
using collision::Dot;
using collision::Scale;
using collision::Sub;

// The forward and right axes of a rotation are the images of these.
inline constexpr Vec3 ForwardAxis{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 RightAxis{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 WorldUp{0.0f, 0.0f, 1.0f};
// The actor's state group of moving states.
inline constexpr uint32_t GroupMoving = 0x4;
// The state flag that stops the walking and turning actions (airborne).
inline constexpr uint32_t StopsMoveFlag = 0x1;

// The square root approximated on the float's bits: halves the exponent, roughly the mantissa.
float ApproxSqrt(float x);
float ApproxDistance(const Vec3& a, const Vec3& b);
Vec3 Rotate(const Quat& q, const Vec3& v);
// The character's own rotation (identity without a transform).
const Quat& BodyRotation(const AICharacter& c);
// The ridden vehicle, or null.
Vehicle* Mount(const AICharacter& c);
// The mount's rotation while riding, else the body's.
const Quat& SteeringRotation(const AICharacter& c);
// Turns the body to rotation, written only when it differs.
void ApplyRotation(AICharacter& c, const Quat& rotation);
// The rotation that looks along direction with the up vector.
Quat LookAlong(const Vec3& direction, const Vec3& up);
// The character's NPC definition, or null.
const NPCDef* NpcDefinition(const AICharacter& c);
// How far the character reaches with the weapon in hand (its detection range without one).
float ReachDistance(const AICharacter& c);
// A melee weapon, or one whose primary projectile flies ballistic or homing: such weapons
// fight at a band of their own.
bool FightsAtCloseBand(const AICharacter& c);
// Whether a ray from the character toward its target, of that length but not past the target
// (the target's own body is left out, so geometry behind it must not hide it), meets nothing,
// or the target first.
bool SeesTarget(AICharacter& c, float length);

} // namespace ai_steering
