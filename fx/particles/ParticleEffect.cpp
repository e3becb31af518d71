/*
 * Steps and moves a group of emitters as one. Each setter stores the placement and passes it on to
 * the shapes and forces, while UpdateBy limits the step, updates the emitters still alive and
 * marks the effect finished once none is. Stop ends emission by setting the shapes' finished flags
 * and Restart clears them along with the effect's own, without which UpdateBy would keep skipping
 * a finished effect.
 */
#include "fx/particles/ParticleEffect.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleForce.h"
#include "fx/particles/ParticleManager.h"

#include <algorithm>

namespace {

// The shortest step is 10 ms, as this float of seconds.
constexpr float MinStepSeconds = 0.010000001f;
constexpr float SecondsPerMs = 0.001f;
constexpr float MaxStepSeconds = 0.05f;

// Gives 0 without an application, which UpdateBy then raises to its 10 ms minimum.
int32_t ApplicationStepMs() {
    const Application* application = System::GetApplication();
    return application ? static_cast<int32_t>(application->GetStepTime().ms) : 0;
}

} // namespace

ParticleEffect::~ParticleEffect() {
    // Emitters hold a plain pointer to this effect, so its shares in them are let go while it is
    // still whole.
    ClearEmitters();
    ParticleManager::UnregisterEffect(this);
}

std::shared_ptr<ParticleEffect> ParticleEffect::CreateFromTemplate(const ParticleEffect& source) {
    auto effect = std::make_shared<ParticleEffect>();
    for (const std::shared_ptr<ParticleEmitter>& emitter : source.emitters) {
        effect->AddEmitter(ParticleEmitter::Clone(*emitter));
    }
    // Set after the emitters are added, so that the placement reaches their shapes and forces.
    effect->SetTransform(source.position, source.rotation);
    effect->active = source.active;
    return effect;
}

// The emitter is not placed here: its shape and forces follow the effect from the next position or
// rotation change on.
void ParticleEffect::AddEmitter(ParticleEmitter* emitter) {
    emitter->effect = this;
    emitters.emplace_back(emitter, DeleteParticleEmitter);
}

void ParticleEffect::ClearEmitters() {
    emitters.clear();
}

void ParticleEffect::RemoveEmitter(const ParticleEmitter* emitter) {
    std::erase_if(emitters, [emitter](const auto& e) { return e.get() == emitter; });
}

void ParticleEffect::SetPosition(const Vec3& newPosition) {
    position = newPosition;
    PropagateTransform();
}

void ParticleEffect::SetRotation(const Quat& newRotation) {
    rotation = newRotation;
    PropagateTransform();
}

void ParticleEffect::SetTransform(const Vec3& newPosition, const Quat& newRotation) {
    position = newPosition;
    rotation = newRotation;
    PropagateTransform();
}

void ParticleEffect::PropagateTransform() {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        // An emitter may lack a shape, but a listed force must not be null.
        if (emitter->shape) emitter->shape->UpdateTransform(*this);
        for (const auto& force : emitter->forces) force->UpdateTransform(*this);
    }
}

void ParticleEffect::Update() {
    UpdateBy(ApplicationStepMs());
}

void ParticleEffect::UpdateBy(int32_t stepMs) {
    if (!active || finished) return;
    int32_t ms = stepMs;
    float seconds;
    // A 4 ms step runs as 10 ms, 16 ms gives 0.016 s, and 120 ms runs as 50 ms, so the effect then
    // falls behind real time.
    if (ms < MinStepMs) {
        ms = MinStepMs;
        seconds = MinStepSeconds;
    } else if (ms < MaxStepMs) {
        seconds = static_cast<float>(ms) * SecondsPerMs;
    } else {
        ms = MaxStepMs;
        seconds = MaxStepSeconds;
    }
    bool anyAlive = false;
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        if (!emitter->IsAlive()) continue;
        emitter->Update(seconds, ms);
        anyAlive = anyAlive || emitter->IsAlive();
    }
    // An effect without emitters finishes on its first step.
    finished = anyAlive ? 0 : 1;
}

void ParticleEffect::Restart() {
    finished = 0;
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        if (!emitter->shape) continue;
        emitter->shape->finished = 0;
        emitter->shape->elapsedMs = 0;
    }
}

void ParticleEffect::SetFadeDistances(float nearDistance, float farDistance) {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->SetFadeDistances(nearDistance, farDistance);
    }
}

void ParticleEffect::Stop(bool kill) {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        // Emit returns at once on this flag, so a looping shape stops too.
        if (emitter->shape) emitter->shape->finished = 1;
        if (kill) emitter->EndParticlesNextStep();
    }
}

void ParticleEffect::SubmitEmitters() {
    ParticleManager* manager = ParticleManager::GetInstance();
    if (registered || !manager) return;
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        manager->DrawEmitter(emitter.get());
    }
}
