#pragma once
// The definition of what one hit does (type "Damage"): seven typed amounts, a flag that makes
// them rates per second, and the per-hit values that the code delivering a hit fills in. Weapon
// and projectile definitions keep private copies made with CopyValues.
#include "engine/core/Vec3.h"
#include "world/Entity.h"

#include <cstdint>

class PooledString;
class Projectile;

class Damage : public Entity {
public:
    explicit Damage(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    // The seven amounts and the per-second flag; the target keeps its factors, duration, hit
    // id and projectile.
    static void CopyValues(const Damage& source, Damage& target);

    // The projectile delivering this damage; null for melee hits.
    const Projectile* sourceProjectile = nullptr;
    bool headshotEnabled = false;
    // The shot id 0..127 that keeps one shot from hurting a receiver twice; -1 none.
    int32_t hitId = 0;
    float Piercing = 0.0f;
    float Kinetic = 0.0f;
    float Energy = 0.0f;
    float Warp = 0.0f;
    float Blast = 0.0f;
    float Heat = 0.0f;
    float Frost = 0.0f;
    float hitFactor = 1.0f;
    float attackerFactor = 1.0f;
    bool DamagePerSecond = false;
    // When above 0, the next application starts damage over time for this long instead.
    int32_t durationMs = 0;
    // Where a projectile's direct hit met the victim: the damage number the hit shows stands
    // there instead of at the victim's model centre (the first number only).
    bool atImpactPoint = false;
    Vec3 impactPoint;
};

// Whether the damage comes from a projectile whose definition sticks.
bool IsStickyProjectileDamage(const Damage& damage);

// False for "none" in any letter case; true for every other text, the empty one included.
bool IsNotNoneName(const PooledString& name);
