#include "game/combat/WeaponHitLinks.h"

#include "game/characters/Actor.h"
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/ProjectilePool.h"

Vec3 TargetOwnerPosition(const AimTarget& target) {
    const Entity* owner = target.GetAimOwner();
    if (const auto* actor = dynamic_cast<const Actor*>(owner)) return actor->GetNodePosition();
    const Vec3* position = owner ? owner->GetPosition() : nullptr;
    return position ? *position : Vec3{};
}

void DeliverHit(Entity* victim, Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    // A character is its own receiver; a prop's receiver is a part of it, found by its owner.
    DamageReceiver* receiver = dynamic_cast<DamageReceiver*>(victim);
    if (!receiver && victim)
        for (DamageReceiver* r : DamageReceiver::receivers.Items())
            if (r->owner == victim) {
                receiver = r;
                break;
            }
    if (receiver) receiver->ApplyDamage(attacker, damage, true, weapon);
}

void BeginVolley() {}

void LaunchProjectile(const ShotLaunch& shot, const projectileDef* definition,
                      const Vec3& direction) {
    ProjectilePool* pool = ProjectilePool::GetInstance();
    if (!pool || !definition) return;
    Projectile& p = pool->Launch(definition);
    p.position = shot.position;
    QuaternionLookRotation(p.rotation, direction, Vec3{0.0f, 0.0f, 1.0f});
}
