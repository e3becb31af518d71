/*
 * Keeps a ready world-space push in worldVector, so that Apply only adds it, scaled by the step,
 * to each velocity. Read and UpdateTransform rebuild that vector; a strength or rotation set
 * directly has no effect until UpdateTransform runs.
 */
#include "fx/particles/Force.h"

#include "engine/core/DataReader.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/SceneAxes.h"

#include <algorithm>

namespace ps {
namespace {

// Shared by all forces and handed to the scene lookup by each new one; an existing force picks it
// up when its vector is next rebuilt.
Vec3 forceForward{0.0f, -1.0f, 0.0f};

} // namespace

Force::Force() : worldVector(forceForward) {
    Vec3 up;
    CurrentSceneAxes(forceForward, up);
}

bool Force::Read(DataReader& in) {
    float s = 0.0f;
    if (!in.ReadVec4(rotation) || !in.FiniteF32(s, "force strength")) return false;
    strength = std::max(s, MinForceStrength);
    // Placed as by an effect at rest until an effect moves it.
    worldRotation = rotation;
    worldVector = Scaled(Rotated(worldRotation, forceForward), strength);
    return true;
}

void Force::UpdateTransform(const ParticleEffect& effect) {
    QuaternionMultiply(worldRotation, effect.GetRotation(), rotation);
    worldVector = Scaled(Rotated(worldRotation, forceForward), strength);
}

void Force::Apply(const std::vector<Particle*>& particles, float seconds) {
    for (Particle* p : particles) AddScaled(p->velocity, worldVector, seconds);
}

} // namespace ps
