/*
 * Answers the questions that movement and combat steps ask about a character: which rotation
 * steers it, how far its weapon reaches and whether its target is in plain view. The functions
 * keep no state of their own; they read the character passed in, and ApplyRotation and SeesTarget
 * also write to it. SeesTarget borrows the character's own collision query and contact result, so
 * it overwrites what an earlier probe left there.
 */
#include "game/ai/AICharacterSteering.h"

#include "game/ai/AICharacter.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ai_steering {

namespace {

constexpr int32_t BallisticProjectile = 2;

int32_t FloatBits(float x) {
    int32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits) {
    float x = 0.0f;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The point a sight ray leaves from or aims at: the head when both characters have one,
// else the collision body's centre, else the character's position.
Vec3 SightPoint(const Actor& a, bool heads) {
    // The caller passes heads as true only when both characters have a head node, so the pointer
    // is not tested here.
    if (heads) {
        const Matrix4& m = a.headNode->worldMatrix;
        return {m.m[12], m.m[13], m.m[14]};
    }
    if (a.capsuleBody) return a.capsuleBody->position;
    return a.GetNodePosition();
}

} // namespace

// Exact for powers of four, rough between: 4 gives 2, but 2 gives 1.5 instead of 1.414. Zero gives
// a tiny positive number, not 0.
float ApproxSqrt(float x) {
    const int32_t one = FloatBits(1.0f);
    // An arithmetic shift (below 1 the difference is negative).
    return BitsFloat(((FloatBits(x) - one) >> 1) + one);
}

float ApproxDistance(const Vec3& a, const Vec3& b) {
    return ApproxSqrt(collision::DistanceSquared(a, b));
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
    return collision::Rotate(q, v);
}

const Quat& BodyRotation(const AICharacter& c) {
    return *c.GetRotation();
}

// Null also when the character rides something that is not a Vehicle.
Vehicle* Mount(const AICharacter& c) {
    return c.IsRiding() ? dynamic_cast<Vehicle*>(c.ridden) : nullptr;
}

const Quat& SteeringRotation(const AICharacter& c) {
    if (const Vehicle* mount = Mount(c)) return *mount->GetRotation();
    return BodyRotation(c);
}

void ApplyRotation(AICharacter& c, const Quat& rotation) {
    c.SetTransform(*c.GetPosition(), rotation, c.GetScale());
    c.pendingMotion.rotation = *c.GetRotation();
}

Quat LookAlong(const Vec3& direction, const Vec3& up) {
    Quat q;
    QuaternionLookRotation(q, direction, up);
    return q;
}

const NPCDef* NpcDefinition(const AICharacter& c) {
    return dynamic_cast<const NPCDef*>(c.GetDefinition());
}

// A shot reaches half its projectile's travel distance: 40 gives 20, and hovering halves that
// again to 10. A weapon without a primary projectile is treated like a melee one.
float ReachDistance(const AICharacter& c) {
    float reach = 0.0f;
    if (const WeaponDef* w = c.currentWeapon) {
        if (WeaponDef::IsMeleeType(w->weaponType) || !w->primaryProjectile)
            reach = w->minAttackRange;
        else
            reach = 0.5f * w->primaryProjectile->travelDistance;
    } else if (const NPCDef* own = NpcDefinition(c)) {
        reach = own->detectionRange;
    }
    if (c.GetMoveMode() == Actor::ModeHover) reach *= 0.5f;
    return reach;
}

bool FightsAtCloseBand(const AICharacter& c) {
    const WeaponDef* w = c.currentWeapon;
    if (!w) return false;
    if (WeaponDef::IsMeleeType(w->weaponType)) return true;
    return w->primaryProjectile && w->primaryProjectile->projectileType == BallisticProjectile;
}

// Answers true when it cannot test, that is without a target, a query, a world or a contact
// result, or when both points coincide.
bool SeesTarget(AICharacter& c, float length) {
    Actor* target = c.target;
    if (!target || !c.probeQuery || !c.collisionWorld || !c.contactResult) return true;
    const bool heads = c.headNode && target->headNode;
    const Vec3 from = SightPoint(c, heads);
    const Vec3 to = SightPoint(*target, heads);
    Vec3 d = collision::Sub(to, from);
    const float span = std::sqrt(collision::Dot(d, d));
    if (!(span > 0.0f)) return true;
    d = collision::Scale(d, 1.0f / span);
    c.PrepareCollisionProbe();
    CollisionQuery& query = *c.probeQuery;
    query.cache = nullptr;
    query.origin = from;
    query.direction = d;
    query.length = std::min(length, span);
    // Both bodies are left out, since the ray starts in one and ends in the other. The list is
    // emptied again after the sweep so that no body pointers stay behind in the shared query.
    query.ignore.clear();
    if (c.capsuleBody) query.ignore.push_back(c.capsuleBody.get());
    if (target->capsuleBody) query.ignore.push_back(target->capsuleBody.get());
    const bool hit = c.collisionWorld->SweepTest(query, *c.contactResult);
    query.ignore.clear();
    if (!hit) return true;
    const CollisionObject* first = c.contactResult->nearestObject;
    // Another object that belongs to the target still counts as seeing it.
    return first && first->owner == static_cast<void*>(target);
}

} // namespace ai_steering
