#include "game/combat/WeaponHitLinks.h"

#include "game/characters/Actor.h"
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/HitPart.h"
#include "game/combat/ProjectilePool.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"

namespace {

// Without a chest dummy, this far above the owner's position.
constexpr float ChestHeight = 1.3f;

} // namespace

Vec3 TargetPoint(const AimTarget& target) {
    const auto* actor = dynamic_cast<const Actor*>(&target);
    if (!actor) return Vec3{};
    static const PooledString chest("Body_Chest_Dummy");
    const ModelInstance* model = actor->GetModelInstance();
    const ModelDummy* dummy = model ? model->FindDummy(chest, 0) : nullptr;
    if (dummy && dummy->node) {
        dummy->node->RefreshWorldMatrix();
        return NodeWorldPosition(*dummy->node);
    }
    Vec3 p = actor->GetNodePosition();
    p.z += ChestHeight;
    return p;
}

Vec3 TargetOwnerPosition(const AimTarget& target) {
    const auto* actor = dynamic_cast<const Actor*>(&target);
    return actor ? actor->GetNodePosition() : Vec3{};
}

void DeliverHit(Entity* victim, Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    if (auto* receiver = dynamic_cast<DamageReceiver*>(victim))
        receiver->ApplyDamage(attacker, damage, true, weapon);
}

void KickAreaHit(const Vec3&, float, float, Entity*, int32_t) {}

void BeginVolley() {}

void LaunchProjectile(const ShotLaunch& shot, const projectileDef* definition,
                      const Vec3& direction) {
    ProjectilePool* pool = ProjectilePool::GetInstance();
    if (!pool || !definition) return;
    Projectile& p = pool->Launch(definition);
    p.position = shot.position;
    QuaternionLookRotation(p.rotation, direction, Vec3{0.0f, 0.0f, 1.0f});
}
