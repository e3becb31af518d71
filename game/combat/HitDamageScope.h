#pragma once
// The per-hit fields of a shared damage definition for one delivery: set on entry, back at their
// rest values on exit, so that no hit inherits the factors, duration, id or projectile of the
// one before it.
#include "game/combat/Damage.h"

class HitDamageScope {
public:
    HitDamageScope(Damage& damage, float hitFactor, float attackerFactor) : damage(damage) {
        Rest(damage);
        damage.hitFactor = hitFactor;
        damage.attackerFactor = attackerFactor;
    }
    ~HitDamageScope() { Rest(damage); }
    HitDamageScope(const HitDamageScope&) = delete;
    HitDamageScope& operator=(const HitDamageScope&) = delete;

    // No projectile, no headshot, no shot id, no duration, no impact point, factors 1.
    static void Rest(Damage& d) {
        d.sourceProjectile = nullptr;
        d.headshotEnabled = false;
        d.hitId = -1;
        d.hitFactor = 1.0f;
        d.attackerFactor = 1.0f;
        d.durationMs = 0;
        d.atImpactPoint = false;
    }

private:
    Damage& damage;
};
