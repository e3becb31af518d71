#pragma once
// The 32-bit accumulator every music player mixes its layers in: one buffer for all players,
// grown when a larger block comes and never shrunk. Only the decoding thread touches it; the
// engine's teardown releases it.
#include <cstddef>
#include <cstdint>

// Null when it cannot grow to the samples asked for.
int32_t* NativeMixAccumulator(size_t samples);
void ReleaseNativeMixAccumulator();
