/*
 * Connects firing to the target's owner, the receiver of a hit and the projectile pool.
 * BeginVolley comes before the volley's LaunchProjectile calls, since it sets the pool's effect
 * allowance they share. Without a pool both do nothing.
 */
#include "game/combat/WeaponHitLinks.h"

#include "game/characters/Actor.h"
#include "game/combat/AimTarget.h"
#include "game/combat/ProjectilePool.h"
#include "world/WorldObject.h"

Vec3 TargetOwnerPosition(const AimTarget& target) {
    const Entity* owner = target.GetAimOwner();
    if (const auto* actor = dynamic_cast<const Actor*>(owner)) return actor->GetNodePosition();
    // A target without an owner also gets here, as the cast of null gives null; it yields a
    // default Vec3, as does an owner without a position.
    const Vec3* position = owner ? owner->GetPosition() : nullptr;
    return position ? *position : Vec3{};
}

void DeliverHit(Entity* victim, Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    if (auto* handler = dynamic_cast<WorldObject*>(victim))
        handler->OnDamage(attacker, damage, weapon);
}

void BeginVolley() {
    if (ProjectilePool* pool = ProjectilePool::GetInstance()) pool->SetSpawnEffectAllowance(1);
}

void LaunchProjectile(const ShotLaunch& shot, const projectileDef* definition,
                      const Vec3& direction) {
    ProjectilePool* pool = ProjectilePool::GetInstance();
    if (!pool || !definition) return;
    Projectile* p = pool->Fire(shot.shooter, definition, shot.position, direction,
                               shot.visualOffset, shot.weapon, shot.target, shot.effectParent);
    // A full pool loses the shot.
    if (!p) return;
    // Fire takes neither value, so they are set on the projectile it returned.
    p->extraSpeed = shot.extraSpeed;
    p->attackerFactor = shot.damageMultiplier;
}
