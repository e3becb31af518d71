#pragma once
// Gravity: a constant acceleration along minus the scene's up axis, fixed when read.
#include "fx/particles/ParticleForce.h"

namespace ps {

class Gravity : public ForceBase {
public:
    Gravity();
    void Apply(const std::vector<Particle*>& particles, float seconds) override;
    bool Read(DataReader& in) override;

    float strength = 9.81f;
    Vec3 acceleration;
};

} // namespace ps
