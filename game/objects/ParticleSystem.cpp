#include "game/objects/ParticleSystem.h"

#include "engine/core/PooledString.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "world/LevelScene.h"

ParticleSystem::ParticleSystem(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

ParticleSystem::~ParticleSystem() {
    SetUpdating(false);
    ReleaseEffect();
}

void ParticleSystem::ReleaseEffect() {
    if (!effect) return;
    // A recycled effect that stayed active would be drawn, frozen, where this system was.
    effect->active = 0;
    if (pool) pool->ReturnEffect(effect.get());
    effect.reset();
}

const PooledString* ParticleSystem::GetTypeName() const {
    static const PooledString name("ParticleSystem");
    return &name;
}

void ParticleSystem::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString templateName("Template");
    uint32_t link = 0;
    GetLinkProperty(templateName, link);
    templateId = int32_t(link);
}

void ParticleSystem::FinishInit() {
    PropagateTransform();
    ReleaseEffect(); // to the pool it came from
    LevelScene* scene = LevelScene::GetCurrent();
    pool = scene ? scene->particleTemplates.FindById(uint32_t(templateId)) : nullptr;
    if (!pool) return;
    effect = pool->Spawn();
    ParticleManager::RegisterEffect(effect.get());
    // The system keeps its instance: the pool must not take it back when it finishes.
    effect->autoRelease = 0;
    effect->Restart();
    effect->active = 1;
    SyncSceneNode(0);
    SetUpdating(true);
    ReadStateProperties();
    Entity::FinishInit();
}

void ParticleSystem::Update(uint32_t elapsedMs) {
    WorldObject::Update(elapsedMs);
    if (!effect) return;
    // Hidden or unavailable systems stay off as well, so that hiding holds past the next step.
    const bool on = IsActiveAtTimeOfDay() && IsEnabled() && !IsHidden();
    if ((effect->active != 0) != on) {
        effect->active = on ? 1 : 0;
        effect->Restart();
    }
    if (SceneNode* node = anchor.GetAttachTarget()) FollowNode(*node);
    if (effect->active) effect->UpdateBy(int32_t(elapsedMs));
    if (effect->finished) SetEnabled(false);
}

void ParticleSystem::FollowNode(SceneNode& node) {
    node.RefreshWorldMatrix();
    const Matrix4& world = node.worldMatrix;
    // SetTransform writes the attachment's local placement when parented, moves the position
    // only beyond its tolerance and the rotation on any difference, then propagates once.
    SetTransform(Vec3{world.m[12], world.m[13], world.m[14]}, node.GetWorldRotation(), GetScale());
}

void ParticleSystem::SetEnabled(bool enable) {
    WorldObject::SetEnabled(enable);
    ApplyActivation();
}

void ParticleSystem::SetHidden(bool hidden) {
    WorldObject::SetHidden(hidden);
    ApplyActivation();
}

void ParticleSystem::ApplyActivation() {
    if (!effect) return;
    if ((flags & FlagHidden) != 0 || !IsAvailable()) {
        effect->active = 0;
    } else if ((flags & FlagEnabled) != 0) {
        effect->active = 1;
        effect->Restart();
    } else {
        effect->active = 0;
    }
}

void ParticleSystem::SyncSceneNode(int) {
    if (!effect) return;
    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    effect->SetTransform(position ? *position : ZeroVector,
                         rotation ? *rotation : IdentityRotation);
}
