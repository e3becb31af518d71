#pragma once
// Everything around a point hit at once: a character's kick (no damage: a shove and a knock-down
// for the NPCs in front of the kicker) and a projectile's explosion (splash damage falling off
// with distance, a burn over time, knock-back and burning). Walks the receiver registry.
#include "engine/core/Vec3.h"

#include <cstdint>

class Damage;
class Entity;
class WeaponInstance;

struct AreaHit {
    // Radius, knock height, excluded entity and the rest as the kick passes them.
    static constexpr float KickDistance = 0.7f;
    static constexpr float KickRadius = 2.0f;
    static constexpr float KickHeight = 2.0f;
    static constexpr int32_t KnockMs = 700;
    static constexpr int32_t BurningMs = 10000;
    // The player's kills in one blast above this count unlock the achievement.
    static constexpr int32_t MultiKillCount = 4;
    static constexpr int32_t MultiKillAchievement = 19;
    static constexpr int32_t KnockedAction = 45;
    static constexpr int32_t FlinchAction = 48;

    Vec3 centre;
    float radius = 0.0f;
    float knockHeight = 0.0f;
    // Null selects the kick; damage lands only with a weapon too.
    Damage* areaDamage = nullptr;
    Entity* attacker = nullptr;
    const WeaponInstance* weapon = nullptr;
    const Entity* excluded = nullptr;
    // Applied after the area damage as damage over time of burnMs; never to the player.
    Damage* burnDamage = nullptr;
    int32_t burnMs = 0;
    // Falloff above which a damaged character is knocked back, else it flinches.
    float knockThreshold = 0.0f;
    int32_t hitId = -1;
    // The attacker's level multiplier, carried by a projectile from its launch (1 for the
    // player).
    float attackerFactor = 1.0f;
    // Also hits NPCs that are dying or dead.
    bool force = false;
};

// 1 when at least one receiver was affected, else 0. A radius of 0 or less hits nothing. The
// per-hit fields of the damages (factors, duration, hit id) are set for each hit and restored
// afterwards.
int32_t ApplyAreaHit(const AreaHit& hit);
// The kick of the kicker: 0.7 units in front of it, radius 2.
int32_t ApplyKick(Entity* kicker);
