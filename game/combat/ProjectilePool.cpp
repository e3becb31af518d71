/*
 * Runs a fixed set of projectile records that are reused instead of reallocated. Fire takes the
 * first free record, gives it its models and launches it; Update steps the live records and takes
 * the models back in the same step in which a record becomes free. The remaining methods search
 * the records, end shots early, or clear pointers to targets, shooters and weapons that go away.
 * The records share one set of stuck counters.
 */
#include "game/combat/ProjectilePool.h"

#include "fx/effects/ModelInstancePool.h"
#include "game/combat/AimTarget.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/projectileDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionMath.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelMaterials.h"
#include "world/Entity.h"

namespace {

constexpr int32_t ShootAnimFadeMs = 100;

bool IsEmptyName(const PooledString& name) {
    return name.IsEmpty();
}

// Falls back to the general animation when the shoot animation is unnamed or the cache returns
// none for it. With neither, the model's animation is left untouched.
void StartShootAnimation(ModelInstance* model, const projectileDef& def) {
    auto* animated = dynamic_cast<AnimatedModelInstance*>(model);
    AnimationCache* cache = AnimationCache::GetInstance();
    if (!animated || !cache) return;
    AnimationSource* animation =
        IsEmptyName(def.shootAnimation) ? nullptr : cache->GetAnimation(def.shootAnimation);
    if (!animation && !IsEmptyName(def.animation)) animation = cache->GetAnimation(def.animation);
    if (animation) animated->SetAnimation(animation, ShootAnimFadeMs, true);
}

// StickTo can hang a model on a node of whatever was hit, so the root is unhooked before the model
// is reused; otherwise it would stay under that node.
void DetachModel(ModelInstance* model) {
    if (!model) return;
    model->isAttached = 0;
    if (SceneNode* root = model->GetNode(0)) root->AttachTo(nullptr);
}

// A target that leaves the aim list is forgotten by the pool's homing shots.
void ForgetUnregisteredTarget(const AimTarget* target) {
    if (ProjectilePool* pool = ProjectilePool::GetInstance()) pool->ForgetTarget(target);
}

} // namespace

ProjectilePool::ProjectilePool() {
    // The counters are declared before the records, so they outlive every record that points to
    // them.
    for (auto& record : records) record = std::make_unique<Projectile>(&shared);
    AimTarget::unregisteredHook = ForgetUnregisteredTarget;
}

ProjectilePool::~ProjectilePool() {
    // The models go back to their pool while it still exists.
    if (ModelInstancePool::PeekInstance())
        for (auto& record : records) ReleaseModels(*record);
}

int32_t ProjectilePool::FindFreeSlot() const {
    for (int32_t i = 0; i < RecordCount; ++i)
        if (records[size_t(i)]->IsFree()) return i;
    return -1;
}

// Reserves nothing: repeated calls return the same record until its state leaves Free.
Projectile* ProjectilePool::GetFree() {
    const int32_t i = FindFreeSlot();
    return i < 0 ? nullptr : records[size_t(i)].get();
}

Projectile* ProjectilePool::Fire(WeaponHandler* shooter, const projectileDef* def,
                                 const Vec3& start, const Vec3& direction, const Vec3& offset,
                                 WeaponInstance* weapon, AimTarget* target,
                                 SceneNode* effectParent) {
    if (!def) return nullptr;
    Projectile* record = GetFree();
    if (!record) return nullptr;
    if (!IsEmptyName(def->model)) {
        ModelInstancePool* models = ModelInstancePool::GetInstance();
        record->modelInstance = models ? models->Acquire(def->model) : nullptr;
        // Nothing needs undoing here, as the record has not been launched and its model pointer is
        // null.
        if (!record->modelInstance) return nullptr;
        ApplyMaterialList(record->modelInstance, def->materials);
        StartShootAnimation(record->modelInstance, *def);
    }
    if (!IsEmptyName(def->stickyModel)) {
        // Without its sticky model the shot goes on with its flying one.
        record->stickyModelInstance = ModelInstancePool::GetInstance()->Acquire(def->stickyModel);
        if (record->stickyModelInstance)
            ApplyMaterialList(record->stickyModelInstance, def->stickyMaterials);
    }
    // The models must be in place before the launch.
    record->Launch(shooter, def, start, direction, offset, weapon, target, effectParent);
    if (auto* animated = dynamic_cast<AnimatedModelInstance*>(record->modelInstance)) {
        animated->SetTime(0);
        animated->EnsurePlayer()->looping = def->shootAnimLooped;
    }
    if (record->stickyModelInstance) record->stickyModelInstance->SetVisible(false);
    return record;
}

void ProjectilePool::Update(int32_t frameMs) {
    ++updateCount;
    for (auto& record : records) {
        if (record->IsFree()) continue;
        record->Update(frameMs);
        // Releasing at once leaves both model pointers null, so the next Fire on this record
        // overwrites nothing that is still held. A shot fired during this loop gets its first step
        // now if its record lies further on, otherwise in the next update.
        if (record->IsFree()) ReleaseModels(*record);
    }
}

// Without a model pool the models are still detached and the pointers cleared.
void ProjectilePool::ReleaseModels(Projectile& record) {
    ModelInstancePool* models = ModelInstancePool::PeekInstance();
    for (ModelInstance** model : {&record.modelInstance, &record.stickyModelInstance}) {
        if (!*model) continue;
        DetachModel(*model);
        if (models) models->Release(*model);
        *model = nullptr;
    }
}

void ProjectilePool::ClearAll() {
    for (auto& record : records) {
        record->Finish();
        ReleaseModels(*record);
    }
    // The reset follows the loop, when the records have been finished; the spawn effect allowance
    // keeps its value.
    shared.nextStuckSequence = shared.oldestStuckSequence = shared.stuckCount = 0;
}

Projectile* ProjectilePool::FindNearest(const Entity* entity) {
    if (!entity) return nullptr;
    const Transform* t = entity->GetTransform();
    // An entity without a transform is measured from the origin.
    const Vec3 at = t ? t->position : Vec3{};
    const auto* handler = dynamic_cast<const WeaponHandler*>(entity);
    // The limit is squared, so 999999 means a reach of just under 1000 units. At equal distances
    // the lower record wins.
    float best = NearestLimit;
    Projectile* nearest = nullptr;
    for (auto& record : records) {
        if (record->IsFree() || (handler && record->shooter == handler)) continue;
        const float d = collision::DistanceSquared(record->position, at);
        if (d < best) {
            best = d;
            nearest = record.get();
        }
    }
    return nearest;
}

void ProjectilePool::ForgetTarget(const AimTarget* target) {
    if (!target) return;
    for (auto& record : records) {
        if (record->IsFree()) continue;
        if (record->target == target) record->ForgetTarget();
        // A projectile stuck in it stays where it is, no longer counted as in it.
        if (record->stuckTo == target) record->stuckTo = nullptr;
    }
}

// A stuck shot also matches by its homing target, even when stuckTo names something else or
// nothing.
void ProjectilePool::RemoveStuckTo(const AimTarget* target) {
    if (!target) return;
    for (auto& record : records) {
        if (record->IsFree() || !record->stuck ||
            (record->target != target && record->stuckTo != target))
            continue;
        record->target = nullptr;
        record->Finish();
        ReleaseModels(*record);
    }
}

void ProjectilePool::ForgetShooter(const WeaponHandler* shooter) {
    if (!shooter) return;
    for (auto& record : records)
        if (record->shooter == shooter) record->ForgetShooter();
}

// Free records are searched too, so a weapon pointer left from a finished shot is cleared as well.
void ProjectilePool::ForgetWeapon(const WeaponInstance* weapon) {
    if (!weapon) return;
    for (auto& record : records)
        if (record->weapon == weapon) record->ForgetWeapon();
}

// Compares addresses without dereferencing the argument, so null or a foreign pointer gives false.
// A pointer kept from an earlier shot gives true again once its record is reused.
bool ProjectilePool::IsLive(const Projectile* projectile) const {
    for (const auto& record : records)
        if (record.get() == projectile) return !record->IsFree();
    return false;
}

int32_t ProjectilePool::GetLiveCount() const {
    int32_t n = 0;
    for (const auto& record : records) n += record->IsFree() ? 0 : 1;
    return n;
}
