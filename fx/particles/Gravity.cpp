/*
 * Adds the same velocity change to every particle, using an acceleration that Read works out once
 * from strength and the shared direction, so that Apply needs no scene lookup.
 */
#include "fx/particles/Gravity.h"

#include "engine/core/DataReader.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/SceneAxes.h"

namespace ps {
namespace {

// Minus the scene's up axis, as of the last gravity made.
Vec3 gravityDirection{0.0f, 0.0f, -1.0f};

} // namespace

Gravity::Gravity() : acceleration(Scaled(gravityDirection, strength)) {
    Vec3 forward, up;
    // When the lookup fails the shared direction stays as it was; an up axis of (0, 0, 1) gives
    // (0, 0, -1).
    if (CurrentSceneAxes(forward, up)) gravityDirection = Scaled(up, -1.0f);
}

bool Gravity::Read(DataReader& in) {
    float s = 0.0f;
    if (!in.F32(s)) return false;
    strength = SignedMinimumStrength(s);
    acceleration = Scaled(gravityDirection, strength);
    return true;
}

void Gravity::Apply(const std::vector<Particle*>& particles, float seconds) {
    for (Particle* p : particles) AddScaled(p->velocity, acceleration, seconds);
}

} // namespace ps
