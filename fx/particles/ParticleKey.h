#pragma once
// One keyframe of a particle definition: the look of a particle for 64 ms of its age.
#include <cstdint>

struct ParticleKey {
    uint32_t color = 0; // 0xAARRGGBB
    float velocityScale = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    int32_t spinRate = 0; // angle units per 1024 ms
    float texU0 = 0.0f, texV0 = 0.0f, texU1 = 0.0f, texV1 = 0.0f;
};
