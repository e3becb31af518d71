#pragma once
// One particle's quad for the batch: four corners, their texture coordinates and one colour.
#include "engine/core/Vec3.h"

#include <cstdint>

struct ParticleQuad {
    Vec3 corners[4];    // c0, c1 = c0 + a, c2 = c0 + b, c3 = c0 + a + b
    float texCoords[8]; // u, v per corner
    uint32_t color = 0; // memory bytes R, G, B, A
};
