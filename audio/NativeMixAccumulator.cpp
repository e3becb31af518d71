/*
 * Keeps one MixBuffers object, built on first use, behind two free functions that all callers
 * share.
 */
#include "audio/NativeMixAccumulator.h"

#include "audio/MixBuffers.h"

namespace {
MixBuffers& SharedBuffers() {
    static MixBuffers buffers;
    return buffers;
}
} // namespace

int32_t* NativeMixAccumulator(size_t samples) {
    return SharedBuffers().Accumulator(samples);
}

void ReleaseNativeMixAccumulator() {
    SharedBuffers().Release();
}
