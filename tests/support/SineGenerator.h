#pragma once
// Interleaved 16-bit sine tones for the audio tests and benchmarks.
#include <cstdint>
#include <vector>

// frames of a sine of the frequency and peak amplitude, the same value in every channel.
std::vector<int16_t> SineWave(double frequency, int32_t sampleRate, int32_t frames,
                              double amplitude, int32_t channels = 1);
// A constant value, for exact sums.
std::vector<int16_t> ConstantWave(int16_t value, int32_t frames, int32_t channels = 1);
