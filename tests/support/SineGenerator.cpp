/*
 * Computes each sine frame once and repeats it for every channel.
 */
#include "tests/support/SineGenerator.h"

#include <cmath>

std::vector<int16_t> SineWave(double frequency, int32_t sampleRate, int32_t frames,
                              double amplitude, int32_t channels) {
    std::vector<int16_t> samples;
    // Widened before multiplying, so the product does not overflow int32_t.
    samples.reserve(size_t(frames) * size_t(channels));
    for (int32_t i = 0; i < frames; ++i) {
        // At 1000 Hz and 4000 samples a second, frames 0 to 3 give 0, amplitude, 0 and -amplitude.
        const double value = amplitude * std::sin(2 * M_PI * frequency * i / sampleRate);
        // The cast does not clamp, so amplitude must not exceed 32767.
        for (int32_t c = 0; c < channels; ++c) samples.push_back(int16_t(std::lround(value)));
    }
    return samples;
}

std::vector<int16_t> ConstantWave(int16_t value, int32_t frames, int32_t channels) {
    return std::vector<int16_t>(size_t(frames) * size_t(channels), value);
}
