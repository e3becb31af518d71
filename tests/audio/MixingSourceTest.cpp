/*
 * Checks the mixing source sample by sample: a test creates a source for a format, queues blocks,
 * plays it and compares what the capture driver mixes. Captured data is interleaved stereo at
 * 32000 Hz, so output frame i has its left sample at 2 * i. Gains, pitches and steps are
 * fixed-point numbers with 14 fractional bits, where 16384 is 1.0, and the expected values repeat
 * the truncation of that arithmetic. All playing sources of a driver add up in one capture, which
 * is why tests with several cases stop each source before the next.
 */
#include "audio/SonraMixingSource.h"
#include "platform/AndroidLog.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/SineGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
TrackParams Format(int32_t channels, int32_t rate, int32_t bits = 16) {
    return TrackParams{channels, rate, bits, 0};
}

// Uploads, trims and play counts are all in bytes over all channels, not in frames.
int32_t Bytes(const std::vector<int16_t>& samples) {
    return int32_t(samples.size() * sizeof(int16_t));
}

int LinesContaining(const char* text) {
    int n = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.tag == "SONRA" && line.text.find(text) != std::string::npos) ++n;
    return n;
}

// Gives each test a new driver and an empty log capture. A source created in a test must be put
// into the list exactly once, since TearDown destroys each entry. The sample blocks are locals of
// the test body and are gone by then, so TearDown must not mix.
class MixingSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidLogClearCapture(); }
    void TearDown() override {
        for (SonraMixingSource* source : sources) driver.DestroyDriverSource(source);
    }

    // A playing source with one queued block; the block must outlive the source's use of it.
    SonraMixingSource* Playing(const TrackParams& format, const std::vector<int16_t>& data) {
        SonraMixingSource* source = driver.CreateSource(format);
        sources.push_back(source);
        source->UploadBuffer(data.data(), Bytes(data));
        source->Play();
        return source;
    }

    CaptureDriver driver;
    std::vector<SonraMixingSource*> sources;
};

TEST_F(MixingSourceTest, StepsFollowTheSourceRate) {
    const std::vector<int16_t> data = ConstantWave(1000, 4096, 2);
    struct Case {
        int32_t rate, step;
    };
    // The step is the source rate over 32000, times 16384, truncated: 22050 gives 11289.6 and so
    // 11289, 44100 gives 22579.2 and so 22579.
    for (const Case& c : {Case{32000, 16384}, Case{22050, 11289}, Case{44100, 22579}}) {
        SonraMixingSource* source = Playing(Format(2, c.rate), data);
        driver.Capture(256);
        EXPECT_EQ(source->GetStep(), c.step) << c.rate;
        source->Stop();
    }
}

TEST_F(MixingSourceTest, StandardBuffersAreWholeFramesOfAQuarterSecond) {
    SonraMixingSource* stereo = driver.CreateSource(Format(2, 44100));
    SonraMixingSource* mono = driver.CreateSource(Format(1, 22050));
    sources = {stereo, mono};
    // A second of 16-bit stereo at 44100 Hz is 176400 bytes, a quarter of it 44100. For mono at
    // 22050 Hz the quarter is 11025 bytes, which would split a 2-byte frame, so it is rounded down
    // to 11024.
    EXPECT_EQ(stereo->GetStandardBufferBytes(), 44100);
    EXPECT_EQ(mono->GetStandardBufferBytes(), 11024);
    // The ramp lasts 3 ms at the source's own rate: 66.15 frames, truncated to 66.
    EXPECT_EQ(mono->GetRampFrames(), 66);
    EXPECT_EQ(mono->GetBufferCount(), 3);
}

TEST_F(MixingSourceTest, GainsAndPitchesAreClampedAndTruncated) {
    SonraMixingSource* source = driver.CreateSource(Format(1, 32000));
    sources.push_back(source);
    struct Case {
        float value;
        int32_t gain, pitch;
    };
    // Gains are held between 0 and 1, pitches at 2 at the most. The lowest raw pitch is 1 rather
    // than 0, so even a pitch of zero or below leaves a step above nothing.
    for (const Case& c : {Case{1.5f, 16384, 24576}, Case{-0.2f, 0, 1}, Case{3.0f, 16384, 32768},
                          Case{0.0f, 0, 1}, Case{0.5f, 8192, 8192}}) {
        source->SetGain(c.value);
        source->SetPitch(c.value);
        EXPECT_EQ(source->GetRawGain(), c.gain) << c.value;
        EXPECT_EQ(source->GetRawTargetPitch(), c.pitch) << c.value;
    }
    // Reads back the pitch set by the last case of the loop, so that case has to stay last or this
    // value has to change with it.
    EXPECT_FLOAT_EQ(source->GetPitch(), 0.5f);
}

TEST_F(MixingSourceTest, FirstMixIsFullAndAResumeRisesOverTheRamp) {
    const std::vector<int16_t> data = ConstantWave(10000, 8192, 2);
    SonraMixingSource* source = Playing(Format(2, 32000), data);
    const std::vector<int16_t> first = driver.Capture(256);
    // A source that starts for the first time is at full level from its first frame; only a resume
    // after a pause gets the ramp.
    EXPECT_EQ(first[0], 10000);
    EXPECT_EQ(first[1], 10000);
    EXPECT_EQ(first[511], 10000);

    source->Pause();
    EXPECT_EQ(driver.Capture(64)[0], 0);
    source->Play();
    const int32_t ramp = source->GetRampFrames();
    ASSERT_EQ(ramp, 96);
    const std::vector<int16_t> rise = driver.Capture(256);
    // The gain rises by 16384 / 96 = 170 per frame, beginning with one step: the first frame is
    // 10000 * 170 >> 14 = 103, and the last of the ramp, at 170 * 96 = 16320, is 9960.
    EXPECT_LT(rise[0], 200);
    EXPECT_LT(rise[2 * 47], rise[2 * 48]);
    EXPECT_GT(rise[2 * (ramp - 1)], 9900);
    // The ramp's truncated step leaves the rest of this call just short; the next is exact.
    EXPECT_EQ(rise[2 * ramp + 2], (10000 * (16384 / ramp * ramp)) >> 14);
    EXPECT_EQ(driver.Capture(4)[0], 10000);
    for (int i = 1; i < ramp; ++i) EXPECT_GE(rise[2 * i], rise[2 * (i - 1)]) << i;
}

TEST_F(MixingSourceTest, DataEndingInsideABlockFadesOverItsLastFrames) {
    const std::vector<int16_t> data = ConstantWave(10000, 100, 2);
    SonraMixingSource* source = Playing(Format(2, 32000), data);
    const std::vector<int16_t> out = driver.Capture(1024);
    // With 100 frames of data and a ramp of 96, the first four frames keep their full level and
    // the other 96 fall.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[2 * i], 10000) << i;
    for (int i = 5; i < 100; ++i) EXPECT_LT(out[2 * i], out[2 * (i - 1)]) << i;
    EXPECT_LT(out[2 * 99], 200);
    for (int i = 100; i < 1024; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    EXPECT_EQ(source->GetState(), SourceStopped);
    // Only data that was played counts: 100 frames of 4 bytes, without the silence that filled the
    // rest of the call.
    EXPECT_EQ(source->GetBytesPlayed(), 400);
}

TEST_F(MixingSourceTest, RelativeMonoVoicesPanByPosition) {
    // A sample value of 16384 makes the output equal to the pan gain itself, because 16384 * gain
    // >> 14 is gain. The centre gain 11585 is 16384 divided by the square root of two, truncated.
    const std::vector<int16_t> data = ConstantWave(16384, 2048);
    struct Case {
        float x;
        int16_t left, right;
    };
    for (const Case& c : {Case{0, 11585, 11585}, Case{1, 0, 16384}, Case{-1, 16384, 0}}) {
        SonraMixingSource* source = driver.CreateSource(Format(1, 32000));
        sources.push_back(source);
        const int32_t relative = 1;
        const float position[3] = {c.x, 0, 0};
        source->Set3DParameter(Source3DRelative, &relative);
        source->Set3DParameter(Source3DPosition, position);
        source->UploadBuffer(data.data(), Bytes(data));
        source->Play();
        const std::vector<int16_t> out = driver.Capture(16);
        EXPECT_EQ(out[0], c.left) << c.x;
        EXPECT_EQ(out[1], c.right) << c.x;
        source->Stop();
    }
}

TEST_F(MixingSourceTest, DistanceModelThreeBelowTheReferenceAddsGain) {
    const int32_t model = 3;
    driver.SetGlobal3DParameter(Global3DDistanceModel, &model);
    const std::vector<int16_t> data = ConstantWave(10000, 2048);
    SonraMixingSource* source = driver.CreateSource(Format(1, 32000));
    sources.push_back(source);
    const int32_t relative = 1;
    const float position[3] = {0, 0, 0};
    const float reference = 1, maximum = 101;
    source->Set3DParameter(Source3DRelative, &relative);
    source->Set3DParameter(Source3DPosition, position);
    source->Set3DParameter(Source3DReferenceDistance, &reference);
    source->Set3DParameter(Source3DMaxDistance, &maximum);
    source->UploadBuffer(data.data(), Bytes(data));
    source->Play();
    // At distance 0 the gain is 1 + (1 - 0) / (101 - 1) = 1.01, or 16547 in fixed point. The pan
    // then makes it 11585 * 16547 >> 14 = 11700, and the sample becomes 10000 * 11700 >> 14 =
    // 7141. Each product is truncated before the next, so the order of the products matters for an
    // exact match.
    const int32_t total = (16384 * int32_t(1.01f * 16384)) >> 14;
    const int32_t expected = (10000 * ((11585 * total) >> 14)) >> 14;
    EXPECT_EQ(driver.Capture(8)[0], expected);
}

TEST_F(MixingSourceTest, DopplerShiftsTheStepOfMonoVoicesOnly) {
    const float speed = 100;
    driver.SetGlobal3DParameter(Global3DSpeedOfSound, &speed);
    // The block is made as stereo but also serves the mono cases: all its samples are equal, so
    // mono just reads it as twice as many frames.
    const std::vector<int16_t> data = ConstantWave(1000, 8192, 2);
    struct Case {
        int32_t channels;
        float velocity;
        int32_t step;
    };
    // At 32000 Hz the step is the Doppler factor itself. Approaching at 90 with a speed of sound
    // of 100 gives 100 / (100 - 90) = 10, held at 2.9; receding at 100 gives 100 / 200 = 0.5, or
    // 8192. The stereo source moves just like the first one and keeps 16384.
    for (const Case& c :
         {Case{1, -90, int32_t(2.9f * 16384)}, Case{1, 100, 8192}, Case{2, -90, 16384}}) {
        SonraMixingSource* source = driver.CreateSource(Format(c.channels, 32000));
        sources.push_back(source);
        const float position[3] = {10, 0, 0};
        const float velocity[3] = {c.velocity, 0, 0};
        source->Set3DParameter(Source3DPosition, position);
        source->Set3DParameter(Source3DVelocity, velocity);
        source->UploadBuffer(data.data(), Bytes(data));
        source->Play();
        driver.Capture(64);
        EXPECT_EQ(source->GetStep(), c.step) << c.channels << " " << c.velocity;
        source->Stop();
    }
}

TEST_F(MixingSourceTest, AFourthUploadIntoAFullRingIsDroppedWithOneLine) {
    const std::vector<int16_t> a = ConstantWave(100, 64, 2), b = ConstantWave(200, 64, 2),
                               c = ConstantWave(300, 64, 2), d = ConstantWave(400, 64, 2);
    SonraMixingSource* source = driver.CreateSource(Format(2, 32000));
    sources.push_back(source);
    for (const auto* block : {&a, &b, &c}) source->UploadBuffer(block->data(), Bytes(*block));
    EXPECT_FALSE(source->IsBufferFree());
    source->UploadBuffer(d.data(), Bytes(d));
    // The number in the message is the source's id. The fixture's driver is new for each test, so
    // the first source created has id 1.
    EXPECT_EQ(LinesContaining("Trying to upload to source 1, but no buffer free"), 1);
    source->Play();
    const std::vector<int16_t> out = driver.Capture(256);
    // The blocks fill frames 0 to 63, 64 to 127 and 128 to 191. Had the fourth been stored, it
    // would fill frames 192 to 255, so the zero in frame 255 shows that it was dropped and did not
    // replace a queued one.
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2 * 64], 200);
    EXPECT_EQ(out[2 * 130], 300);
    EXPECT_EQ(out[2 * 255], 0);
    EXPECT_TRUE(source->IsBufferFree());
}

TEST_F(MixingSourceTest, EightBitAndMultichannelDataStaySilent) {
    // Formats the mixer does not play are still accepted by creation, upload and Play; they just
    // add nothing to the output.
    const std::vector<int16_t> data = ConstantWave(5000, 1024, 4);
    Playing(Format(1, 32000, 8), data);
    Playing(Format(4, 32000), data);
    const std::vector<int16_t> out = driver.Capture(128);
    for (int16_t v : out) ASSERT_EQ(v, 0);
}

TEST_F(MixingSourceTest, StateAndBytesPlayedFollowTheQueue) {
    const std::vector<int16_t> data = ConstantWave(1, 512, 2);
    SonraMixingSource* source = Playing(Format(2, 32000), data);
    EXPECT_EQ(source->GetState(), SourcePlaying);
    // The count is 64 bits wide: hours of looping do not wrap it.
    source->SetBytesPlayed(int64_t(1) << 32);
    // 256 stereo frames of 4 bytes add 1024 to the count; the next capture uses up the other 256
    // frames and the source stops by itself.
    driver.Capture(256);
    EXPECT_EQ(source->GetBytesPlayed(), (int64_t(1) << 32) + 1024);
    driver.Capture(512);
    EXPECT_EQ(source->GetState(), SourceStopped);
    // Running dry keeps the count, while an explicit Stop clears it. Reset goes further, back to
    // the initial state with buffers free.
    source->Stop();
    EXPECT_EQ(source->GetBytesPlayed(), 0);
    source->Reset();
    EXPECT_EQ(source->GetState(), SourceInitial);
    EXPECT_TRUE(source->IsBufferFree());
}

TEST_F(MixingSourceTest, ASineResampledFrom22kKeepsFrequencyLevelAndTheLinearValues) {
    constexpr int32_t Rate = 22050, Frames = 22050, Step = 11289;
    const std::vector<int16_t> sine = SineWave(441, Rate, Frames, 20000, 2);
    Playing(Format(2, Rate), sine);
    std::vector<int16_t> out;
    for (int block = 0; block < 30; ++block) {
        const std::vector<int16_t> part = driver.Capture(1024);
        out.insert(out.end(), part.begin(), part.end());
    }
    int crossings = 0, peak = 0, worst = 0;
    // These 30000 output frames use about 20671 of the 22050 source frames, so neither the end of
    // the data nor its fade comes into the comparison.
    const int frames = 30000;
    for (int i = 0; i < frames; ++i) {
        // The position is kept with 14 fractional bits: its upper part picks the frame and its
        // lower part the weight of the next one. For i = 3 it is 33867, which is frame 2 and 1099
        // / 16384 of the way to frame 3.
        const int64_t p = int64_t(i) * Step;
        const int64_t k = p >> 14;
        const double f = double(p & 16383) / 16384;
        const double a = sine[size_t(2 * k)], b = sine[size_t(2 * (k + 1))];
        const double reference = a + f * (b - a);
        worst = std::max(worst, int(std::lround(std::abs(out[size_t(2 * i)] - reference))));
        ASSERT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]);
        peak = std::max(peak, int(std::abs(out[size_t(2 * i)])));
        // Zero counts as positive, so a sample that is exactly zero does not make one crossing
        // count twice.
        if (i > 0 && (out[size_t(2 * i - 2)] < 0) != (out[size_t(2 * i)] < 0)) ++crossings;
    }
    EXPECT_LE(worst, 2);
    // A cycle is 50 source frames, so the nearest sample may miss the crest by half a frame, or
    // 3.6 degrees. That lowers a peak of 20000 to about 19960, hence the tolerance.
    EXPECT_NEAR(peak, 20000, 40);
    // 441 Hz at the source's own rate stays 441 Hz: 0.9375 s of output, two crossings a cycle.
    const double seconds = double(frames) * Step / 16384 / Rate;
    EXPECT_NEAR(crossings, 2 * 441 * seconds, 2);
}

// The linear interpolation of interleaved channel 0 at output frame i, stepping by step.
double LinearAt(const std::vector<int16_t>& samples, int32_t channels, int64_t i, int32_t step) {
    // Reads frame k and the one after it, so the samples must reach one frame past the last
    // position asked for.
    const int64_t p = i * step;
    const size_t k = size_t(p >> 14) * size_t(channels);
    const double f = double(p & 16383) / 16384;
    return samples[k] + f * (samples[k + size_t(channels)] - samples[k]);
}

TEST_F(MixingSourceTest, ResamplingCarriesItsPositionAcrossQueuedBlocks) {
    // 44.1 kHz stereo in blocks of 500 frames through a ring of three, refilled between mixes:
    // the output follows one continuous interpolation of the whole sound.
    constexpr int32_t Rate = 44100, BlockFrames = 500, Blocks = 40;
    const std::vector<int16_t> sine = SineWave(1000, Rate, BlockFrames * Blocks, 15000, 2);
    SonraMixingSource* source = driver.CreateSource(Format(2, Rate));
    sources.push_back(source);
    int32_t uploaded = 0;
    auto refill = [&] {
        // Tops up the ring until it is full or the sound is used up. Offsets count samples, two
        // per frame, while the upload size counts bytes, four per frame.
        while (uploaded < Blocks && source->IsBufferFree()) {
            source->UploadBuffer(sine.data() + size_t(uploaded) * BlockFrames * 2, BlockFrames * 4);
            ++uploaded;
        }
    };
    refill();
    source->Play();
    std::vector<int16_t> out;
    // One capture of 300 frames uses about 413 source frames, less than a block, so topping up
    // after each capture keeps the ring from running dry. The 9000 frames compared need some 12400
    // of the 20000 uploaded, well before the end.
    while (out.size() < 2 * 9000) {
        const std::vector<int16_t> part = driver.Capture(300);
        out.insert(out.end(), part.begin(), part.end());
        refill();
    }
    ASSERT_EQ(source->GetStep(), 22579);
    int worst = 0;
    for (int64_t i = 0; i < 9000; ++i)
        worst = std::max(
            worst, int(std::lround(std::abs(out[size_t(2 * i)] - LinearAt(sine, 2, i, 22579)))));
    // Near a zero crossing this sine changes by over 2000 from one frame to the next, so even a
    // small part of a frame lost at a block boundary would exceed the limit.
    EXPECT_LE(worst, 2);
}

TEST_F(MixingSourceTest, ResampledDataEndingInsideACallFadesAndThenIsSilent) {
    const std::vector<int16_t> data = ConstantWave(8000, 300);
    SonraMixingSource* source = Playing(Format(1, 22050), data);
    const int32_t relative = 1;
    source->Set3DParameter(Source3DRelative, &relative);
    const std::vector<int16_t> out = driver.Capture(1024);
    // 300 frames at 22.05 kHz last about 435 output frames; the last 66 fade.
    EXPECT_EQ(out[0], (8000 * 11585) >> 14);
    // Finds the last audible frame. It has to lie from 421 to 435, as 300 * 16384 / 11289 is about
    // 435.4, and its low level shows that the fade reached its end before the data did.
    int last = 0;
    for (int i = 0; i < 1024; ++i)
        if (out[size_t(2 * i)] != 0) last = i;
    EXPECT_GT(last, 420);
    EXPECT_LT(last, 436);
    EXPECT_LT(out[size_t(2 * last)], 300);
    EXPECT_EQ(source->GetState(), SourceStopped);
    for (int16_t v : driver.Capture(64)) ASSERT_EQ(v, 0);
}

TEST_F(MixingSourceTest, APitchChangeWhilePlayingSwitchesMixersWithoutLosingThePlace) {
    std::vector<int16_t> ramp(2 * 4000);
    // Each sample is four times its frame number, alike in both channels, so a captured value
    // divided by four tells the source position. The largest, 4 * 3999 = 15996, fits in 16 bits.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i / 2 * 4);
    SonraMixingSource* source = Playing(Format(2, 32000), ramp);
    EXPECT_EQ(driver.Capture(10)[18], 36);
    // 101 frames at 1.5 end half-way into frame 10 + 151; the copied mix goes on at the next.
    source->SetPitch(1.5f);
    const std::vector<int16_t> fast = driver.Capture(101);
    EXPECT_EQ(source->GetStep(), 24576);
    // The ten frames already played leave the position at 10. At pitch 1.5 output frame 1 is at
    // 11.5, which interpolates to 46, and frame 100 is at 160.
    EXPECT_EQ(fast[2], 46);
    EXPECT_EQ(fast[2 * 100], 4 * 160);
    source->SetPitch(1.0f);
    const std::vector<int16_t> normal = driver.Capture(4);
    EXPECT_EQ(source->GetStep(), 16384);
    // After 101 steps of 1.5 the position is 161.5. Unscaled mixing copies whole frames, so it
    // goes on at 162 and the half frame is skipped.
    EXPECT_EQ(normal[0], 4 * 162);
    EXPECT_EQ(normal[6], 4 * 165);
}

TEST_F(MixingSourceTest, VoicesSumExactlyUntilTheySaturate) {
    const std::vector<int16_t> data = ConstantWave(1000, 1024, 2);
    for (int i = 0; i < 32; ++i) Playing(Format(2, 32000), data);
    // 32 voices of 1000 still fit in 16 bits and must add up without loss; a 33rd would make 33000
    // and is held at 32767.
    EXPECT_EQ(driver.Capture(16)[0], 32000);
    Playing(Format(2, 32000), data);
    EXPECT_EQ(driver.Capture(16)[0], 32767);
}

TEST_F(MixingSourceTest, OneSaturatingChannelLeavesTheOtherExact) {
    std::vector<int16_t> data(2048);
    for (size_t i = 0; i < data.size(); i += 2) {
        data[i] = 30000;
        data[i + 1] = -100;
    }
    Playing(Format(2, 32000), data);
    Playing(Format(2, 32000), data);
    const std::vector<int16_t> out = driver.Capture(16);
    // Saturation works per channel: the left sum of 60000 is held at 32767 while the right one
    // stays at exactly -200.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -200);
}

TEST_F(MixingSourceTest, TrimQueuedDropsNewestDataButKeepsTheGuard) {
    const std::vector<int16_t> a = ConstantWave(1, 100, 2), b = ConstantWave(2, 100, 2),
                               c = ConstantWave(3, 100, 2);
    SonraMixingSource* source = driver.CreateSource(Format(2, 32000));
    sources.push_back(source);
    for (const auto* block : {&a, &b, &c}) source->UploadBuffer(block->data(), Bytes(*block));
    source->Play();
    driver.Capture(10);
    // Starting from -1 shows that the trim writes both results, the number of buffers freed and
    // the bytes dropped, even when they are zero.
    int32_t buffers = -1, bytes = -1;
    // 400 bytes of c and 100 of b: c is freed, b keeps 300 bytes.
    source->TrimQueued(500, &buffers, &bytes);
    EXPECT_EQ(buffers, 1);
    EXPECT_EQ(bytes, 500);
    EXPECT_TRUE(source->IsBufferFree());
    const std::vector<int16_t> out = driver.Capture(165);
    // 90 frames of the first block are left after the ten played, so they end at frame 89. The 300
    // bytes kept of the second are 75 frames, 90 to 164, and the 165 frames captured use up the
    // source exactly.
    EXPECT_EQ(out[2 * 89], 1);
    EXPECT_EQ(out[2 * 90], 2);
    EXPECT_EQ(out[2 * 164], 2);
    EXPECT_EQ(source->GetState(), SourceStopped);
    // The frames right after the play position stay: a trim of everything keeps the margin.
    const std::vector<int16_t> d = ConstantWave(4, 100, 2);
    source->Reset();
    source->UploadBuffer(d.data(), Bytes(d));
    source->TrimQueued(10000, &buffers, &bytes);
    EXPECT_EQ(buffers, 0);
    // Of the 400 bytes 24 stay, six frames of 4 bytes. The block is shortened but still queued, so
    // no buffer counts as freed.
    EXPECT_EQ(bytes, 400 - 3 * 4 * 2);
    source->TrimQueued(0, &buffers, &bytes);
    EXPECT_EQ(buffers, 0);
    EXPECT_EQ(bytes, 0);
}

TEST(MixingDriverTest, SourcesNeedARunningDriverAndIdsAreNeverReused) {
    SonraMixingDriver stopped;
    // A driver that was never started returns no source at all, whereas the capture driver can
    // create them right after construction.
    EXPECT_EQ(stopped.CreateDriverSource(TrackParams{1, 32000, 16, 0}, nullptr), nullptr);

    CaptureDriver driver;
    const TrackParams format{1, 32000, 16, 0};
    SonraMixingSource* first = driver.CreateSource(format);
    SonraMixingSource* second = driver.CreateSource(format);
    SonraMixingSource* third = driver.CreateSource(format);
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(second->GetId(), 2);
    EXPECT_EQ(third->GetId(), 3);
    driver.DestroyDriverSource(second);
    SonraMixingSource* fourth = driver.CreateSource(format);
    // The freed id 2 is not handed out again, so an id kept from a destroyed source cannot match a
    // later one.
    EXPECT_EQ(fourth->GetId(), 4);
    const int32_t none = 0;
    SonraMixingSource* empty =
        static_cast<SonraMixingSource*>(driver.CreateDriverSource(format, &none));
    // With a pointer to zero as the second argument the driver still returns a source, but one in
    // the error state that takes no data. It has to be destroyed like the others.
    EXPECT_EQ(empty->GetState(), SourceError);
    EXPECT_FALSE(empty->IsBufferFree());
    for (SonraMixingSource* s : {first, third, fourth, empty}) driver.DestroyDriverSource(s);
    // Destroying a null source is allowed and does nothing that the test would notice.
    driver.DestroyDriverSource(nullptr);
}
} // namespace
