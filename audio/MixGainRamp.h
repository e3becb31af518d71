#pragma once
// The gains of one mix call: a ramp from the current gains to the targets over the first frames,
// then, when the data ends within the call, a fade to near silence over its last frames.
#include <cstdint>
#include <cstdlib>

struct MixGainRamp {
    int32_t left = 0;
    int32_t right = 0;
    int32_t stepLeft = 0;
    int32_t stepRight = 0;
    int32_t rampEnd = 0;
    int32_t fadeStart = 0;
    int32_t fadeLength = 0;

    // Moves the gains to those of output frame i of the call.
    void Advance(int32_t i) {
        if (i == fadeStart && fadeLength > 0) {
            stepLeft = -std::abs(left / fadeLength);
            stepRight = -std::abs(right / fadeLength);
        }
        if (i < rampEnd || i >= fadeStart) {
            left += stepLeft;
            right += stepRight;
        }
    }
};
