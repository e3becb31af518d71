#pragma once
// The base of the forces that push an emitter's particles once per step. Forces are shared by
// a template emitter and all its clones; owner is the emitter that took the force last.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class DataReader;
class ParticleEffect;
class ParticleEmitter;
struct Particle;

namespace ps {

// Strengths of gravity and magnets below this magnitude (but not 0) take it, with their sign.
constexpr float MinForceStrength = 0.01f;

class ForceBase {
public:
    virtual ~ForceBase() = default;
    // Recomputes the world placement from the effect whose setter moved it; most forces keep
    // the direction they were read with.
    virtual void UpdateTransform(const ParticleEffect& /*effect*/) {}
    virtual void Apply(const std::vector<Particle*>& particles, float seconds) = 0;
    // The force record after its letter; false when it ends early.
    virtual bool Read(DataReader& in) = 0;

    ParticleEmitter* owner = nullptr;
};

// s with |s| below the minimum raised to it, keeping the sign; 0 stays 0.
float SignedMinimumStrength(float s);

} // namespace ps
