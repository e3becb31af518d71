#pragma once
// One particle record. The particle manager owns and recycles the records; emitters list the
// ones they move. A record is live while age < life.
#include "engine/core/Vec3.h"

#include <cstdint>

namespace ps {
class ParticleDef;
}

struct Particle {
    int32_t age = 0;  // ms since emission
    int32_t life = 0; // ms after which it ends
    const ps::ParticleDef* def = nullptr;
    Vec3 position;
    Vec3 velocity;     // world units per second
    int32_t angle = 0; // angle units, wrapping
    int32_t spin = 1;  // +1 or -1, the sign of the key's spin rate
    int16_t brownianTimer = 0;
    float cameraDistanceSq = 0.0f;
};
