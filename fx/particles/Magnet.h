#pragma once
// A magnet: pulls particles toward a point of the effect by strength / distance squared,
// limited by accelLimit; a negative strength pushes them away, unlimited.
#include "fx/particles/ParticleForce.h"

namespace ps {

class Magnet : public ForceBase {
public:
    void UpdateTransform(const ParticleEffect& effect) override;
    void Apply(const std::vector<Particle*>& particles, float seconds) override;
    bool Read(DataReader& in) override;

    float strength = 1.0f;
    float accelLimit = 100.0f;
    Vec3 localOffset;
    Vec3 worldPosition;
};

} // namespace ps
