#pragma once
// A directed force: a push along the forward axis turned by the effect and the force's rotation.
#include "fx/particles/ParticleForce.h"

namespace ps {

class Force : public ForceBase {
public:
    Force();
    void UpdateTransform(const ParticleEffect& effect) override;
    void Apply(const std::vector<Particle*>& particles, float seconds) override;
    bool Read(DataReader& in) override;

    float strength = 1.0f;
    Quat rotation;
    Quat worldRotation;
    Vec3 worldVector;
};

} // namespace ps
