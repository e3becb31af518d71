/*
 * Plays copies of effect definitions in a set of reusable slots. Spawn fills the first free slot
 * with a pooled model, an impact sound and a particle effect; UpdateBy then advances each slot
 * that is in use and visible. A slot ends through Remove, called from outside or by UpdateSlot
 * once an auto-removed effect has run out. Remove leaves the particle effect in the slot, so
 * hasParticle, not the pointer alone, tells whether it belongs to the current spawn.
 */
#include "fx/effects/EffectManager.h"

#include "engine/core/Application.h"
#include "engine/core/Matrix4.h"
#include "engine/core/System.h"
#include "fx/effects/Effect.h"
#include "fx/effects/ModelInstancePool.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MaterialSource.h"
#include "scene/models/ModelMaterials.h"

#include <cmath>

namespace {

SceneNode* RootOf(const EffectSlot& slot) {
    return slot.model ? slot.model->GetNode(0) : nullptr;
}

bool ParticlesEnabled() {
    const ParticleManager* particles = ParticleManager::GetInstance();
    // Without a particle manager, particles count as enabled.
    return !particles || particles->enabled;
}

int32_t LogicStepMs() {
    const Application* application = System::GetApplication();
    // Without an application the step is 0, so Update still visits the slots but no time passes.
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

} // namespace

EffectManager::~EffectManager() {
    // Pooled models stay with the pool, which the World clears; the sound players go with
    // the slots.
    for (EffectSlot& slot : slots) slot.effect.reset();
}

int32_t EffectManager::GetLiveCount() const {
    int32_t live = 0;
    for (const EffectSlot& slot : slots) live += slot.inUse ? 1 : 0;
    return live;
}

void EffectManager::SpawnModel(EffectSlot& slot, const Vec3& position, const Quat& rotation) {
    const Effect& def = *slot.def;
    if (def.GetModelName().Length() == 0) return;
    ModelInstance* model = ModelInstancePool::GetInstance()->Acquire(def.GetModelName());
    slot.model = dynamic_cast<AnimatedModelInstance*>(model);
    if (!slot.model) {
        // The acquired model isn't an animated one, so it goes back to the pool and the slot plays
        // without a model.
        ModelInstancePool::GetInstance()->Release(model);
        return;
    }
    const auto& materials = def.GetMaterials();
    if (materials.size() == 1) {
        if (materials[0]) slot.model->SetAllMaterials(materials[0]->GetMaterial());
    } else {
        // Stops at the shorter of the two lists; slots without a material, or with a null one,
        // keep what the model has.
        for (uint32_t k = 0; k < materials.size() && k < slot.model->GetMaterialCount(); ++k) {
            if (materials[k]) slot.model->GetMaterial(k)->CopyFrom(materials[k]->GetMaterial());
        }
    }
    if (SceneNode* root = RootOf(slot)) {
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    // UpdateSlot hides a model when its animation ends, so an instance that is used again has to
    // be shown.
    slot.model->SetVisible(true);
    AnimationPlayer* player = slot.model->EnsurePlayer();
    player->looping = def.useLoop;
    Animation* animation = def.GetAnimName().Length() == 0
                               ? nullptr
                               : AnimationCache::GetInstance()->GetAnimation(def.GetAnimName());
    if (animation) slot.model->SetAnimation(animation, 0, true);
}

void EffectManager::SpawnParticles(EffectSlot& slot, const Vec3& position, const Quat& rotation) {
    // Cleared first, so that an effect left from an earlier spawn isn't moved or updated when this
    // definition has no particles.
    slot.hasParticle = false;
    ParticleEffectPool* pool = slot.def->particlePool;
    if (!pool) return;
    // The slot's previous effect goes back to its pool, so that its live lists stay short.
    if (slot.effect) pool->ReturnEffect(slot.effect.get());
    slot.effect = pool->Spawn();
    if (!slot.effect) return;
    slot.hasParticle = true;
    if (!slot.effect->registered) ParticleManager::RegisterEffect(slot.effect.get());
    slot.effect->Restart();
    slot.effect->active = 1;
    slot.effect->SetPosition(position);
    slot.effect->SetRotation(rotation);
}

bool EffectManager::Spawn(const Effect& def, const Vec3& position, const Quat& rotation,
                          bool autoRemove, SceneNode* follow) {
    EffectSlot* free = nullptr;
    for (EffectSlot& slot : slots) {
        if (!slot.inUse) {
            free = &slot;
            break;
        }
    }
    // Also set to null when every slot is taken, so it never points to an older spawn after a
    // failure.
    lastSpawned = free;
    if (!free) return false;
    free->autoRemove = autoRemove;
    // Only the address is kept and UpdateSlot reads it every step, so the definition must outlive
    // the slot's use.
    free->def = &def;
    free->model = nullptr;
    free->follow = follow;
    SpawnModel(*free, position, rotation);
    free->sound.SetLabel(def.impactSoundLabel);
    free->sound.Play(position, free->sound.GetDefaultFade());
    SpawnParticles(*free, position, rotation);
    free->visible = true;
    free->inUse = true;
    return true;
}

EffectSlot* EffectManager::SpawnAtOrigin(const Effect& def) {
    // Spawned without auto-removal: the slot stays taken until the caller passes it to Remove.
    return Spawn(def, Vec3{0, 0, 0}, Quat{0, 0, 0, 1}, false, nullptr) ? lastSpawned : nullptr;
}

void EffectManager::Remove(EffectSlot* slot) {
    if (!slot) return;
    if (slot->model) {
        ModelInstancePool::GetInstance()->Release(slot->model);
        slot->model = nullptr;
    }
    if (slot->hasParticle && slot->effect) slot->effect->active = 0;
    // Sounds without a looping slot are left to play out.
    if (slot->sound.HasLoopingSlot()) slot->sound.StopAll(LoopFadeMs);
    slot->follow = nullptr;
    slot->inUse = false;
}

void EffectManager::SetPosition(EffectSlot* slot, const Vec3& position) {
    if (!slot) return;
    if (SceneNode* root = RootOf(*slot)) root->SetPosition(position);
    if (slot->hasParticle && slot->effect) slot->effect->SetPosition(position);
}

void EffectManager::SetRotation(EffectSlot* slot, const Quat& rotation) {
    if (!slot) return;
    if (SceneNode* root = RootOf(*slot)) root->SetRotation(rotation);
    if (slot->hasParticle && slot->effect) slot->effect->SetRotation(rotation);
}

void EffectManager::SetVisible(EffectSlot* slot, bool on) {
    if (!slot) return;
    // UpdateBy skips hidden slots, so hiding also pauses the model and puts off auto-removal until
    // the slot is shown again.
    slot->visible = on;
    if (slot->model) slot->model->SetVisible(on);
    if (slot->hasParticle && slot->effect) slot->effect->active = on ? 1 : 0;
}

void EffectManager::ForgetModel(const ModelInstance* model) {
    if (!model) return;
    // Converted to the base pointer that nodes store as their owner, so the comparison below is
    // between like pointers.
    const SceneNodeOwner* owner = model;
    for (EffectSlot& slot : slots) {
        // UpdateSlot dereferences follow every step, so this has to run before the model's nodes
        // are destroyed.
        if (slot.follow && slot.follow->owner == owner) slot.follow = nullptr;
    }
}

// Turns an object about the z axis towards the camera. The height difference is ignored, so the
// object stays upright.
Quat EffectManager::FacingRotation(const Vec3& position, const Vec3& camera, const Quat& current) {
    const float dx = camera.x - position.x, dy = camera.y - position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // With the camera straight above or below there is no direction to face, and dividing would
    // fail. The negated test also catches NaN.
    if (!(distance > 0.0f)) return current;
    const float nx = dx / distance, ny = dy / distance;
    Matrix4 m;
    for (float& e : m.m) e = 0.0f;
    // For a camera offset of (3, 4) the distance is 5, nx is 0.6 and ny 0.8, so the elements 0, 1,
    // 4 and 5 become -0.8, -0.6, 0.6 and -0.8.
    m.m[0] = -ny;
    m.m[1] = -nx;
    m.m[4] = nx;
    m.m[5] = -ny;
    m.m[10] = 1.0f;
    m.m[15] = 1.0f;
    Quat q;
    QuaternionFromMatrix(q, m);
    // Negating x, y and z gives the inverse of a unit rotation.
    return Quat{-q.x, -q.y, -q.z, q.w};
}

bool EffectManager::AnimationDone(const EffectSlot& slot) {
    const AnimationPlayer* player = slot.model ? slot.model->player.get() : nullptr;
    // A slot without a model or player counts as done, leaving its end to sound and particles. A
    // looping player is never done, so such an effect lasts until Remove is called.
    return !player || (player->finished && !player->looping);
}

void EffectManager::UpdateSlot(EffectSlot& slot, int32_t stepMs) {
    if (slot.hasParticle && slot.effect && slot.effect->active && ParticlesEnabled()) {
        // The followed node sets the particle position only for slots without a model root;
        // otherwise the root's position replaces it below.
        if (slot.follow) {
            slot.follow->RefreshWorldMatrix();
            const Matrix4& world = slot.follow->worldMatrix;
            slot.effect->SetPosition(Vec3{world.m[12], world.m[13], world.m[14]});
        }
        slot.effect->UpdateBy(stepMs);
    }
    if (slot.model) {
        AnimatedModelInstance& model = *slot.model;
        const AnimationPlayer* player = model.player.get();
        const AnimationPlayer* blend = model.materialPlayer.get();
        // Time advances if either the model animation or the material animation is playing.
        if ((player && model.GetAnimation() && player->playing) ||
            (blend && model.GetMaterialAnimation() && blend->playing)) {
            model.AdvanceTime(stepMs);
        }
        ApplyMaterialList(&model, slot.def->GetMaterials());
        if (SceneNode* root = RootOf(slot)) {
            slot.sound.Update(root->GetPosition());
            if (slot.hasParticle && slot.effect) {
                slot.effect->SetPosition(root->GetPosition());
                slot.effect->SetRotation(root->rotation);
            }
            const RenderScene* scene = RenderScene::GetCurrent();
            const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
            // Done after the particles took the root's rotation, so this step's turn towards the
            // camera reaches them only in the next step.
            if (slot.def->isImpostor && camera) {
                root->SetRotation(FacingRotation(root->GetPosition(), camera->GetWorldPosition(),
                                                 root->rotation));
            }
        }
        // Only hides the model; the slot lives on while its sound or particles still run.
        if (player && player->finished && !player->looping) model.SetVisible(false);
    }
    // All three parts must have ended: animation, sound and particles. Remove only resets the slot
    // in place, so calling it during UpdateBy's loop doesn't disturb the iteration.
    if (slot.autoRemove && AnimationDone(slot) && slot.sound.AreAllSlotsFree() &&
        (!slot.hasParticle || !slot.effect || slot.effect->finished)) {
        Remove(&slot);
    }
}

void EffectManager::Update() {
    UpdateBy(LogicStepMs());
}

void EffectManager::UpdateBy(int32_t stepMs) {
    ++updateCount;
    for (EffectSlot& slot : slots) {
        if (slot.inUse && slot.visible) UpdateSlot(slot, stepMs);
    }
}
