#pragma once
// One time step in the four forms game code reads.
#include <cstdint>

struct TimeStep {
    uint32_t ms = 0;
    float msFloat = 0.0f;
    float seconds = 0.0f;
    // 1 / ms; 1.0 for a step of 0 ms.
    float inverse = 0.0f;

    void Set(uint32_t milliseconds) {
        ms = milliseconds;
        msFloat = static_cast<float>(milliseconds);
        seconds = msFloat * 0.001f;
        inverse = milliseconds ? 1.0f / msFloat : 1.0f;
    }
};
