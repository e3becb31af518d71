/*
 * Steps an emitter's particles and keeps pointers to the survivors. Each step goes through
 * emission, forces and motion, then moves the particles still within their life to the other list
 * and switches lists. The records are shared with ParticleManager, so an emitter never frees one:
 * it raises the age to the life or beyond, and the manager recycles the record on that sign.
 */
#include "fx/particles/ParticleEmitter.h"

#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleForce.h"
#include "fx/particles/ParticleManager.h"
#include "fx/particles/ParticleMath.h"

#include <algorithm>
#include <limits>

namespace {

// A released emitter's particles are pushed this far past their life.
constexpr int32_t ReleasedAgeMs = 1000;
// A spin rate of 2048 over a 16 ms step gives (2048 * 16) >> 10 = 32, which is then multiplied by
// the particle's own spin.
constexpr uint32_t SpinRateShift = 10; // spin rates are per 1024 ms

} // namespace

// The particle lists, the current list index and the effect pointer are not copied, so a clone
// starts with no particles and no effect.
ParticleEmitter* ParticleEmitter::Clone(const ParticleEmitter& source) {
    auto* emitter = new ParticleEmitter();
    emitter->SetFadeDistances(source.fadeNear, source.fadeFar);
    emitter->auxValue = source.auxValue;
    emitter->def = source.def;
    if (source.shape) emitter->SetShape(source.shape->Clone());
    emitter->isDistortion = source.isDistortion;
    for (const std::shared_ptr<ps::ForceBase>& force : source.forces) emitter->AddForce(force);
    return emitter;
}

void ParticleEmitter::AddForce(std::shared_ptr<ps::ForceBase> force) {
    force->owner = this;
    forces.push_back(std::move(force));
}

void ParticleEmitter::SetShape(std::unique_ptr<EmitterShape> newShape) {
    shape = std::move(newShape);
    if (shape) shape->owner = this;
}

void ParticleEmitter::SetFadeDistances(float nearDistance, float farDistance) {
    fadeNear = std::max(nearDistance, MinFadeNear);
    fadeFar = farDistance;
}

bool ParticleEmitter::IsAlive() const {
    return (shape && !shape->finished) || !particleLists[0].empty() || !particleLists[1].empty();
}

void ParticleEmitter::ForgetStaleRecords() {
    const uint32_t live = ParticleManager::CurrentGeneration();
    // With no manager the live number is 0, so pointers taken under manager 1 are dropped once it
    // is gone, as they are when manager 2 replaces it.
    if (recordsGeneration == live) return;
    particleLists[0].clear();
    particleLists[1].clear();
    recordsGeneration = live;
}

void ParticleEmitter::Update(float seconds, int32_t ms) {
    ForgetStaleRecords();
    if (shape) shape->Emit(seconds, ms);
    std::vector<Particle*>& current = CurrentParticles();
    for (const std::shared_ptr<ps::ForceBase>& force : forces) force->Apply(current, seconds);
    const int32_t next = (currentList + 1) & 1;
    std::vector<Particle*>& kept = particleLists[next];
    kept.clear();
    kept.reserve(current.size());
    const auto stepMs = static_cast<uint32_t>(ms);
    for (Particle* p : current) {
        if (p->age >= p->life) continue;
        AddScaled(p->position, p->velocity, seconds);
        const ParticleKey& key = p->def->KeyForAge(p->age);
        // The move above used the velocity from before this scaling. The scale applies once per
        // step, whatever the step's length.
        p->velocity = Scaled(p->velocity, key.velocityScale);
        // Angles wrap as unsigned 32-bit values; the drawn angle only uses their low bits.
        const uint32_t turn = (static_cast<uint32_t>(key.spinRate) * stepMs) >> SpinRateShift;
        p->angle = static_cast<int32_t>(static_cast<uint32_t>(p->angle) +
                                        static_cast<uint32_t>(p->spin) * turn);
        p->age = static_cast<int32_t>(static_cast<uint32_t>(p->age) + stepMs);
        if (p->age < p->life) kept.push_back(p);
    }
    current.clear();
    currentList = next;
}

void ParticleEmitter::EndParticlesNextStep() {
    ForgetStaleRecords();
    for (std::vector<Particle*>& list : particleLists) {
        for (Particle* p : list) p->age = std::max(p->life - 1, 0);
    }
}

void ParticleEmitter::ReleaseParticles() {
    ForgetStaleRecords();
    if (ParticleManager::GetInstance()) {
        for (std::vector<Particle*>& list : particleLists) {
            for (Particle* p : list) {
                // The test comes before the sum so that it cannot overflow: a life of 500 gives
                // age 1500, while a life above 2147482647 gives the largest int32_t.
                p->age = p->life > std::numeric_limits<int32_t>::max() - ReleasedAgeMs
                             ? std::numeric_limits<int32_t>::max()
                             : p->life + ReleasedAgeMs;
            }
        }
    }
    particleLists[0].clear();
    particleLists[1].clear();
}

void DeleteParticleEmitter(ParticleEmitter* emitter) {
    if (!emitter) return;
    emitter->forces.clear();
    // Must come before the delete: only the emitter ages its records, so without this they would
    // stay below their life and hold places in the manager's live list.
    emitter->ReleaseParticles();
    delete emitter;
}
