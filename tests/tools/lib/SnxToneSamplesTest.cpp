// The tones of the music tool: with an entry and an exit cue, the pre-roll rises from silence
// and the tail falls back to it, so that a layer started early or played past its exit neither
// starts nor stops with a step; without two cues the tone is whole.
#include "tools/lib/SnxWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
constexpr uint32_t Rate = 32000;
constexpr int Channels = 2;

// The largest level of either channel over the frames [from, to).
int Peak(const std::vector<int16_t>& samples, int32_t from, int32_t to) {
    int peak = 0;
    for (int32_t frame = from; frame < to; ++frame)
        for (int channel = 0; channel < Channels; ++channel)
            peak = std::max(peak, std::abs(int(samples[size_t(frame * Channels + channel)])));
    return peak;
}
} // namespace

TEST(SnxToneSamples, ThePreRollAndTheTailFadeAndTheCuesJoinAtFullLevel) {
    // 400 Hz at 32 kHz: a period is 80 frames, so both cues lie on rising zero crossings.
    SnxDescription::Tone tone;
    tone.hertz = 400;
    tone.frames = 8000;
    tone.cues = {800, 7200};
    const std::vector<int16_t> samples = SnxToneSamples(tone, Channels, Rate);
    ASSERT_EQ(samples.size(), size_t(tone.frames * Channels));
    const int full = Peak(samples, 800, 7200);
    EXPECT_GT(full, 11000);
    struct Window {
        int32_t from, to;
        double atMost;
    } const windows[] = {
        {0, 2, 0.01},       // the first frames are silent
        {0, 80, 0.11},      // the first period is a tenth of the way up
        {380, 420, 0.55},   // half-way through the pre-roll, half the level
        {7996, 8000, 0.01}, // the last frames are silent again
        {7600, 7640, 0.55}, // half-way through the tail
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.from);
        EXPECT_LE(Peak(samples, w.from, w.to), w.atMost * full);
    }
    // The tone goes through its cues at full level, the channels as from the start: a segment
    // whose exit joins another's entry continues without a step.
    for (int channel = 0; channel < Channels; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_NEAR(samples[size_t(800 * Channels + channel)],
                    std::lround(12000 * std::sin(channel)), 1);
        EXPECT_NEAR(samples[size_t(7200 * Channels + channel)],
                    std::lround(12000 * std::sin(channel)), 1);
    }
}

TEST(SnxToneSamples, WithoutTwoCuesTheToneIsWhole) {
    for (const std::vector<int32_t>& cues : {std::vector<int32_t>{}, std::vector<int32_t>{400}}) {
        SnxDescription::Tone tone;
        tone.hertz = 400;
        tone.frames = 1600;
        tone.cues = cues;
        const std::vector<int16_t> samples = SnxToneSamples(tone, Channels, Rate);
        SCOPED_TRACE(cues.size());
        EXPECT_GT(Peak(samples, 0, 40), 11000);
        EXPECT_GT(Peak(samples, 1560, 1600), 11000);
    }
}
