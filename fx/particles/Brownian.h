#pragma once
// Brownian motion: random kicks at random intervals, from a generator of its own.
#include "fx/particles/ParticleForce.h"

namespace ps {

class Brownian : public ForceBase {
public:
    void Apply(const std::vector<Particle*>& particles, float seconds) override;
    bool Read(DataReader& in) override;

    float minStrength = 0.5f;
    float maxStrength = 1.0f;
    uint32_t minIntervalMs = 500;
    uint32_t maxIntervalMs = 1000;
    uint32_t randomState = 1;
};

} // namespace ps
