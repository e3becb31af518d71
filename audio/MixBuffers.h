#pragma once
// The driver's grow-only mixing memory: the 32-bit stereo accumulator and the resampling scratch,
// with the 3D state of the block being mixed. Touched only while the driver mixes.
#include "audio/Mixer3DState.h"

#include <cstddef>
#include <cstdint>

class MixBuffers {
public:
    MixBuffers() = default;
    ~MixBuffers();
    MixBuffers(const MixBuffers&) = delete;
    MixBuffers& operator=(const MixBuffers&) = delete;

    // Null when the memory cannot grow to the size (the capacity is then 0).
    int32_t* Accumulator(size_t values);
    void* Scratch(size_t bytes);
    void Release();

    Mixer3DState state;

private:
    int32_t* accumulator = nullptr;
    size_t accumulatorValues = 0;
    void* scratch = nullptr;
    size_t scratchBytes = 0;
};
