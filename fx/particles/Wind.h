#pragma once
// Wind: a constant push in the direction read, which does not turn with the effect.
#include "fx/particles/ParticleForce.h"

namespace ps {

class Wind : public ForceBase {
public:
    Wind();
    void Apply(const std::vector<Particle*>& particles, float seconds) override;
    bool Read(DataReader& in) override;

    float strength = 1.0f;
    Quat rotation;
    Vec3 worldVector;
};

} // namespace ps
