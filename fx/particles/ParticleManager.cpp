/*
 * Owns the particle records and runs the particle pass of a frame. Emitters of active registered
 * effects are collected into groups by render key, and each group is sorted, turned into quads and
 * drawn as one batch. Ordinary emitters go first; distortion emitters then use the same group map,
 * which works because DrawBatches leaves every group empty. Recycling comes last and moves ended
 * records from the live list to the free list. A record's memory stays in place until the manager
 * is destroyed.
 */
#include "fx/particles/ParticleManager.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "render/driver/DeviceProfile.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"

#include <algorithm>

void ParticleManager::ResetBuffers() {
    particleCapacity = DefaultParticleCapacity;
    batch.Reset(static_cast<size_t>(DefaultParticleCapacity));
}

ParticleManager::~ParticleManager() {
    ReleaseAllParticles();
    // Effects that outlive the manager keep their flag but no longer point here.
    registeredEffects.clear();
}

Particle* ParticleManager::AcquireParticle() {
    Particle* p = nullptr;
    // No capacity check is needed for reuse. A record is made only when none is free and fewer
    // than particleCapacity are live, so live and free records together never exceed 6000.
    if (!freeParticles.empty()) {
        p = freeParticles.back();
        freeParticles.pop_back();
        // Every field except the position returns to its default, so a reused record starts out
        // where its last particle was.
        const Vec3 keptPosition = p->position;
        *p = Particle{};
        p->position = keptPosition;
    } else if (liveParticles[currentLive].size() < static_cast<size_t>(particleCapacity)) {
        // Each record is allocated on its own, so the pointers held by the emitters stay valid
        // when this vector grows.
        records.push_back(std::make_unique<Particle>());
        p = records.back().get();
    } else {
        return nullptr;
    }
    liveParticles[currentLive].push_back(p);
    return p;
}

void ParticleManager::RegisterEffect(ParticleEffect* effect) {
    if (effect->registered == 1) return;
    effect->registered = 1;
    if (ParticleManager* manager = GetInstance()) manager->registeredEffects.push_back(effect);
}

// The list holds plain pointers that Render follows, so an effect has to leave it before it is
// destroyed.
void ParticleManager::UnregisterEffect(ParticleEffect* effect) {
    if (!effect->registered) return;
    effect->registered = 0;
    if (ParticleManager* manager = GetInstance()) std::erase(manager->registeredEffects, effect);
}

void ParticleManager::Render() {
    ++renderCount;
    drawCalls = 0;
    // While disabled, ended records are not recycled either and go on counting toward the
    // capacity.
    if (!enabled) return;
    const ParticleView view = CurrentView();
    // Cleared once here and not in DrawBatches, which can run twice per render and appends to both
    // lists.
    lastBatches.clear();
    lastQuads.clear();
    for (ParticleEffect* effect : registeredEffects) {
        if (!effect->active) continue;
        for (const std::shared_ptr<ParticleEmitter>& emitter : effect->GetEmitters()) {
            if (!emitter->isDistortion) CollectEmitter(emitter.get(), view.position);
        }
    }
    DrawBatches(view, false);
    const int32_t profile =
        profileForTesting == DeviceProfile ? Renderer::GetDeviceProfileId() : profileForTesting;
    if (IsHighQualityProfile(profile)) DrawDistortion(view);
    RecycleEnded();
}

void ParticleManager::DrawDistortion(const ParticleView& view) {
    distortionDrawn = 0;
    bool collected = false;
    for (ParticleEffect* effect : registeredEffects) {
        if (!effect->active) continue;
        for (const std::shared_ptr<ParticleEmitter>& emitter : effect->GetEmitters()) {
            if (!emitter->isDistortion) continue;
            CollectEmitter(emitter.get(), view.position);
            collected = true;
        }
    }
    if (collected) DrawBatches(view, true);
}

bool ParticleManager::BindDistortionTarget() {
    Renderer* renderer = System::GetInstance() ? System::GetInstance()->GetRenderer() : nullptr;
    if (!renderer) return false;
    if (!distortionTarget)
        distortionTarget = renderer->FindRenderTarget(PooledString(DistortionTargetName));
    if (!distortionTarget) {
        // The lookup is repeated at each attempt until the target is found, but the message is
        // logged once.
        if (!distortionTargetMissingLogged) {
            LogPrintf("particles: no render target \"%s\"; the distortion pass is skipped",
                      DistortionTargetName);
            distortionTargetMissingLogged = true;
        }
        return false;
    }
    // Taken before the switch below, so that RestoreRenderTarget can put it back; a null target is
    // put back as null.
    savedRenderTarget = renderer->ActiveRenderTarget();
    if (savedRenderTarget && savedRenderTarget->DepthTexture())
        distortionTarget->AttachDepthFrom(savedRenderTarget);
    renderer->SetActiveRenderTarget(distortionTarget);
    distortionTargetBound = true;
    return true;
}

void ParticleManager::RestoreRenderTarget() {
    // DrawBatches ends with this call in both passes; the flag makes it do nothing unless the
    // distortion target was bound.
    if (!distortionTargetBound) return;
    if (Renderer* renderer = System::GetInstance() ? System::GetInstance()->GetRenderer() : nullptr)
        renderer->SetActiveRenderTarget(savedRenderTarget);
    distortionTargetBound = false;
}

// Relies on the groups being empty between passes, so that only this emitter is drawn. It neither
// recycles records nor counts as a render.
void ParticleManager::DrawEmitter(ParticleEmitter* emitter) {
    const ParticleView view = CurrentView();
    lastBatches.clear();
    lastQuads.clear();
    drawCalls = 0;
    CollectEmitter(emitter, view.position);
    DrawBatches(view, false);
}

void ParticleManager::CollectEmitter(ParticleEmitter* emitter, const Vec3& camera) {
    ps::ParticleDef* def = emitter->def.get();
    // An emitter without a definition never enters a group, which is why DrawBatches can use def
    // without a check.
    if (!def) return;
    // A negative id means none has been assigned yet. A unique material takes a new number, which
    // keeps its emitters apart from those of other materials; the rest use their cache id.
    if (def->material.id < 0) {
        def->material.id = def->material.unique ? NextMaterialId() : def->material.GetCacheId();
    }
    // Material 37 in sort group 2 gets key 20037. The map is walked in rising key order, so lower
    // sort groups are drawn first as long as ids stay below 10000.
    const int32_t key = def->material.id + SortGroupKeyStep * def->sortGroup;
    // Without a shape the emitter counts as being at the camera: distance 0 and factor 1.
    Vec3 at = camera;
    if (emitter->shape) at = emitter->shape->worldPosition;
    const Vec3 d{camera.x - at.x, camera.y - at.y, camera.z - at.z};
    const float distance = FastSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    emitter->cameraDistance = distance;
    float factor = 1.0f;
    // With near 1 and far 20, a distance of 10.5 gives t = 9.5 / 19 = 0.5 and a factor of 0.5;
    // from 20 on the factor is 0.
    if (!(distance <= emitter->fadeNear)) {
        const float span = emitter->fadeFar - emitter->fadeNear;
        // A far distance at or inside the near one leaves nothing beyond the near one.
        const float t = span > 0.0f ? (distance - emitter->fadeNear) / span : 1.0f;
        factor = 1.0f - std::clamp(t, 0.0f, 1.0f);
    }
    emitter->emitFactor = factor;
    groupsByKey[key].push_back(emitter);
}

ParticleView ParticleManager::CurrentView() const {
    ParticleView view;
    view.psCutoff = psCutoff;
    const RenderScene* scene = RenderScene::GetInstance();
    const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    if (!camera) return view;
    view.hasCamera = true;
    view.position = camera->GetWorldPosition();
    std::copy(camera->viewProjectionMatrix.m, camera->viewProjectionMatrix.m + 16,
              view.viewProjection);
    view.fieldOfView = camera->fieldOfView;
    view.right = camera->GetWorldRight();
    view.up = camera->GetWorldUp();
    return view;
}

void ParticleManager::AppendEmitterQuads(ParticleEmitter& emitter, const ParticleView& view) {
    // Must come before the list is used, since the loops below follow the record pointers.
    emitter.ForgetStaleRecords();
    std::vector<Particle*>& particles = emitter.CurrentParticles();
    if (particles.empty() || !view.hasCamera) return;
    for (Particle* p : particles) {
        const Vec3 d{view.position.x - p->position.x, view.position.y - p->position.y,
                     view.position.z - p->position.z};
        // The squared distance sorts in the same order as the distance and saves a square root per
        // particle.
        p->cameraDistanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
    }
    // Farthest first, so that nearer particles blend over those behind them. The emitter's own
    // list is reordered, not a copy.
    std::sort(particles.begin(), particles.end(), [](const Particle* a, const Particle* b) {
        return a->cameraDistanceSq > b->cameraDistanceSq;
    });
    quadBuilder.Build(emitter, view, quads);
    batch.Append(quads);
    lastQuads.insert(lastQuads.end(), quads.begin(), quads.end());
}

void ParticleManager::DrawBatches(const ParticleView& view, bool distortion) {
    for (auto& [key, group] : groupsByKey) {
        if (group.empty()) continue;
        // Uses the distances that CollectEmitter stored in this same pass.
        std::sort(group.begin(), group.end(),
                  [](const ParticleEmitter* a, const ParticleEmitter* b) {
                      return a->cameraDistance > b->cameraDistance;
                  });
        std::vector<const ParticleEmitter*> drawn;
        batch.Clear();
        for (ParticleEmitter* emitter : group) {
            AppendEmitterQuads(*emitter, view);
            // Checked after the call above, because that call can empty a list of stale records.
            if (!emitter->CurrentParticles().empty()) drawn.push_back(emitter);
        }
        // Distortion batches go to their own target; without it they are dropped.
        if (distortion && batch.GetVertexCount() > 0 && !distortionTargetBound) {
            // Bound at the first batch that has vertices and kept for the rest of the pass, so a
            // pass without quads never switches targets.
            if (BindDistortionTarget()) {
                distortionDrawn = 1;
            } else {
                batch.Clear();
            }
        }
        // One draw per group with quads, in the material of its first emitter. Without a
        // camera nothing is built, but the groups are still listed.
        const bool flushed = batch.Flush(group.front()->def->material);
        if (flushed) ++drawCalls;
        if (flushed || (!view.hasCamera && !drawn.empty())) lastBatches.push_back(std::move(drawn));
        // Only the contents go: the key and its empty vector stay in the map, and the check at the
        // top of the loop skips them in later passes.
        group.clear();
    }
    RestoreRenderTarget();
}

void ParticleManager::RecycleEnded() {
    const int32_t next = 1 - currentLive;
    std::vector<Particle*>& kept = liveParticles[next];
    kept.clear();
    kept.reserve(liveParticles[currentLive].size());
    for (Particle* p : liveParticles[currentLive]) {
        // ParticleEmitter::Update drops its pointer by the same test of age against life, so both
        // sides give up a record at the same point.
        if (p->age < p->life) {
            kept.push_back(p);
        } else {
            freeParticles.push_back(p);
        }
    }
    liveParticles[currentLive].clear();
    currentLive = next;
}

void ParticleManager::ReleaseAllParticles() {
    for (std::vector<Particle*>& list : liveParticles) {
        for (Particle* p : list) {
            // Marks the record as ended, so that its age agrees with its place in the free list.
            p->age = p->life;
            freeParticles.push_back(p);
        }
        list.clear();
    }
}
