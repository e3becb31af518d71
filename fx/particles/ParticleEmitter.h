#pragma once
// One emitter of a particle effect: a shape that makes particles, a shared definition that
// gives their life and look, shared forces that push them, and the pointers of its live
// particles in two lists swapped at every step. The records belong to the particle manager.
#include "fx/particles/EmitterShape.h"
#include "fx/particles/ParticleManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class ParticleEffect;
struct Particle;

namespace ps {
class ForceBase;
class ParticleDef;
} // namespace ps

class ParticleEmitter {
public:
    // As the template loader makes them: near 1, far 20 until the definition's are copied in.
    static constexpr float LoadedFadeNear = 1.0f;
    static constexpr float LoadedFadeFar = 20.0f;
    static constexpr float MinFadeNear = 1.0f;

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // A new emitter sharing the template's definition and forces (which it becomes the owner
    // of) with a copy of its shape.
    static ParticleEmitter* Clone(const ParticleEmitter& source);

    void AddForce(std::shared_ptr<ps::ForceBase> force);
    void SetShape(std::unique_ptr<EmitterShape> newShape);
    // The fade distances, near at least MinFadeNear.
    void SetFadeDistances(float nearDistance, float farDistance);

    // One step: the shape emits, the forces push, the particles move, spin and age.
    void Update(float seconds, int32_t ms);
    // An unfinished shape or particles in either list.
    bool IsAlive() const;

    std::vector<Particle*>& CurrentParticles() { return particleLists[currentList]; }
    const std::vector<Particle*>& CurrentParticles() const { return particleLists[currentList]; }
    // Sets every listed particle's age to max(life - 1, 0) (it ends at the next step), or past
    // its life (the next recycling takes it) and empties the lists.
    void EndParticlesNextStep();
    void ReleaseParticles();
    // Empties the lists when they hold the records of a manager that is gone (the records went
    // with it), so that an emitter that outlived its manager never touches them. Every path that
    // reads or writes the records calls it first.
    void ForgetStaleRecords();

    ParticleEffect* effect = nullptr;
    std::shared_ptr<ps::ParticleDef> def;
    std::unique_ptr<EmitterShape> shape;
    std::vector<std::shared_ptr<ps::ForceBase>> forces;
    std::vector<Particle*> particleLists[2];
    // The generation of the particle manager whose records the lists hold (or will hold).
    uint32_t recordsGeneration = ParticleManager::CurrentGeneration();
    int32_t currentList = 0;
    float cameraDistance = 0.0f;
    float auxValue = 0.0f;
    float fadeNear = LoadedFadeNear;
    float fadeFar = LoadedFadeFar;
    float emitFactor = 0.0f;
    uint8_t isDistortion = 0;
};

// The deleter of the effects' emitter pointers: ends the emitter's particles (while the particle
// manager that owns the records exists) and frees it.
void DeleteParticleEmitter(ParticleEmitter* emitter);
