/*
 * Turns and scales the shared forward axis once, when the wind is read, so that Apply only has to
 * add the finished vector times the seconds to each velocity.
 */
#include "fx/particles/Wind.h"

#include "engine/core/DataReader.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/SceneAxes.h"

#include <algorithm>

namespace ps {
namespace {

Vec3 windForward{0.0f, -1.0f, 0.0f};

} // namespace

// worldVector copies the shared axis before the body refreshes it; Read later computes it anew.
Wind::Wind() : worldVector(windForward) {
    Vec3 up;
    CurrentSceneAxes(windForward, up);
}

bool Wind::Read(DataReader& in) {
    float s = 0.0f;
    if (!in.ReadVec4(rotation) || !in.FiniteF32(s, "wind strength")) return false;
    strength = std::max(s, MinForceStrength);
    worldVector = Scaled(Rotated(rotation, windForward), strength);
    return true;
}

void Wind::Apply(const std::vector<Particle*>& particles, float seconds) {
    for (Particle* p : particles) AddScaled(p->velocity, worldVector, seconds);
}

} // namespace ps
