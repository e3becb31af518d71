#pragma once
// The look and life of the particles of one template emitter: the keyframe table, the material
// they are drawn with and the start-angle range. Read once while the level loads and shared by
// every emitter cloned from that template emitter.
#include "fx/particles/ParticleKey.h"
#include "render/driver/Material.h"

#include <cstdint>
#include <vector>

class DataReader;
struct Particle;

namespace ps {

class ParticleDef {
public:
    // The definition body of a template emitter. False (logged by the reader) when the record
    // ends early or a block is malformed.
    bool Read(DataReader& in);

    // Definition, life, spin sign and start angle of newly emitted particles.
    void InitParticles(Particle* const* particles, size_t count) const;
    void InitParticle(Particle& particle) const;

    // The key of a particle of that age: age / 64, held at the last key. Needs a key.
    const ParticleKey& KeyForAge(int32_t age) const;

    std::vector<ParticleKey> keys;
    int32_t lifeMs = 0;
    Material material;
    float auxScale = 1.0f; // read, unused
    int32_t startAngleMin = 0;
    int32_t startAngleMax = 1024;
    uint8_t randomSpin = 0;
    int32_t auxCount = 1;  // unused
    float auxValue = 0.0f; // read, unused
    float fadeNear = 0.0f;
    float fadeFar = 0.0f;
    uint8_t sortGroup = 0;
    uint8_t orientation = 0; // 0, 1 or 2; higher modes draw as 0
    uint8_t auxFlag = 0;     // read, unused

private:
    bool ReadKeys(DataReader& in);
};

} // namespace ps
