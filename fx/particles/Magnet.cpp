/*
 * Changes each particle's velocity along the line to worldPosition, which UpdateTransform keeps at
 * the offset turned and moved with the effect; Apply measures the distance afresh at each step.
 */
#include "fx/particles/Magnet.h"

#include "engine/core/DataReader.h"
#include "engine/core/FastSqrt.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleMath.h"

#include <algorithm>

namespace ps {
namespace {

constexpr float MinAccelLimit = 1.0f;

} // namespace

bool Magnet::Read(DataReader& in) {
    float s = 0.0f, limit = 0.0f;
    if (!in.ReadVec3(localOffset) || !in.F32(s) || !in.F32(limit)) return false;
    strength = SignedMinimumStrength(s);
    accelLimit = std::max(limit, MinAccelLimit);
    // Placed as by an effect at the origin until an effect moves it.
    worldPosition = localOffset;
    return true;
}

void Magnet::UpdateTransform(const ParticleEffect& effect) {
    worldPosition = Plus(effect.GetPosition(), Rotated(effect.GetRotation(), localOffset));
}

void Magnet::Apply(const std::vector<Particle*>& particles, float seconds) {
    // Strength and limit are both scaled by the step first, so the loop compares velocity changes,
    // not accelerations.
    const float a = seconds * strength;
    const float b = seconds * accelLimit;
    for (Particle* p : particles) {
        const Vec3 d{worldPosition.x - p->position.x, worldPosition.y - p->position.y,
                     worldPosition.z - p->position.z};
        const float e = d.x * d.x + d.y * d.y + d.z * d.z;
        // A particle at the magnet has no direction to go.
        if (e == 0.0f) continue;
        const float y = FastInvSqrt(e);
        // At distance 2 with strength 8 and a 0.05 s step, y is about 0.5 and g is 0.25 * 0.4 =
        // 0.1; d * y has length 1, so the velocity changes by 0.1.
        const float g = std::min(y * y * a, b);
        AddScaled(p->velocity, d, g * y);
    }
}

} // namespace ps
