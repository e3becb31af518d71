#pragma once
// Turns an emitter's current particles into quads, nearest particle first: oriented by the
// definition's mode, sized, pivoted, textured and coloured by each particle's key. Particles
// behind the camera or filling more than 0.3 of the field of view are cut: no quad, and they
// end at their emitter's next step.
#include "engine/core/Vec3.h"
#include "fx/particles/ParticleQuad.h"

#include <cstdint>
#include <vector>

class ParticleEmitter;

// What the quads are built for: the camera of the frame.
struct ParticleView {
    bool hasCamera = false; // without one nothing is built
    Vec3 position;
    float viewProjection[16] = {}; // column-major
    float fieldOfView = 0.0f;      // radians
    Vec3 right;
    Vec3 up;
    uint8_t psCutoff = 1;
};

class ParticleQuadBuilder {
public:
    static constexpr int32_t SineSteps = 1024; // one drawn turn
    // Beyond this share of the field of view a particle is cut; from FadeRatio it fades.
    static constexpr float CutRatio = 0.3f;
    static constexpr float FadeRatio = 0.2f;

    ParticleQuadBuilder();
    // Empties quads and appends one for every drawn particle.
    void Build(ParticleEmitter& emitter, const ParticleView& view,
               std::vector<ParticleQuad>& quads);

private:
    // v turned by the particle's angle about axis (not necessarily unit length).
    Vec3 Turned(const Vec3& v, const Vec3& axis, int32_t angle) const;

    float sineTable[SineSteps][2]; // sin, cos
};
