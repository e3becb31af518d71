#include "audio/Emitter.h"
#include "audio/DecoderInterface.h"
#include "audio/NativeStateCursor.h"
#include "audio/SonraDriver.h"
#include "audio/SonraMixingSource.h"
#include "audio/StreamCFile.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/EngineTestBed.h"
#include "tests/support/SineGenerator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t Rate = EngineTestBed::Rate;
// CountNear allows a tenth either way, so calm spans 900 to 1100 and fight 2700 to 3300, with no
// overlap.
constexpr int16_t CalmLevel = 1000;
constexpr int16_t FightLevel = 3000;

// A driver source that notes what the emitter hands it.
class RecordingSource : public SonraMixingSource {
public:
    using SonraMixingSource::SonraMixingSource;
    void Set3DParameter(int32_t kind, const void* value) override {
        kinds.push_back(kind);
        SonraMixingSource::Set3DParameter(kind, value);
    }
    // Keeps the pointer and not the bytes: the tests compare addresses to tell a shared buffer
    // from a copy.
    void UploadBuffer(const void* data, int32_t bytes) override {
        uploads.push_back({data, bytes});
        SonraMixingSource::UploadBuffer(data, bytes);
    }

    struct Upload {
        const void* data;
        int32_t bytes;
    };
    std::vector<int32_t> kinds;
    std::vector<Upload> uploads;
};

// The source made most recently, not owned here. It is replaced by the next one made, so a test
// that needs a certain voice takes the pointer right after CreateEmitter.
RecordingSource* lastSource = nullptr;

class RecordingDriver : public CaptureDriver {
public:
    void SetGlobal3DParameter(int32_t kind, const void* value) override {
        globalKinds.push_back(kind);
        CaptureDriver::SetGlobal3DParameter(kind, value);
    }

    std::vector<int32_t> globalKinds;

protected:
    // The driver gets its voices from this factory method, so overriding it makes them all
    // recordable.
    SonraMixingSource* NewSource(const TrackParams& format, int32_t count, int32_t id) override {
        lastSource = new RecordingSource(format, count, id);
        return lastSource;
    }
};

CaptureDriver* MakeRecordingDriver() {
    return new RecordingDriver();
}

// Native music stand-in: endless stereo PCM whose constant level names the state it plays.
class StateToneCursor : public DecoderCursorInterface, public NativeStateCursor {
public:
    StateToneCursor(DecoderInterface* decoder, StreamCursorInterface* streamCursor)
        : DecoderCursorInterface(decoder, streamCursor) {
        // Announces 60 seconds of 16-bit stereo, although HasData keeps the sound from ending.
        params = TrackParams{2, Rate, 16, Rate * 60};
    }
    int32_t Decode(void* buffer, int32_t bytes) override {
        // An odd byte is left unwritten and not reported: 7 bytes give 3 samples and a result of
        // 6.
        const int32_t samples = bytes / 2;
        auto* out = static_cast<int16_t*>(buffer);
        for (int32_t i = 0; i < samples; ++i) out[i] = level;
        return samples * 2;
    }
    bool HasData() override { return true; }
    int32_t Seek(int32_t) override { return 0; }
    void Reset() override { ++resets; }
    // Allows about a gigabyte, so the amount taken back is decided by the emitter and not limited
    // by this cursor. Rewind just adds up what was asked for.
    int32_t GetRewindableBytes() override { return 1 << 30; }
    void Rewind(int32_t bytes) override { rewound += bytes; }
    void SetInteractiveMusicState(const char* name) override {
        states.push_back(name);
        // Any name other than "fight" plays the calm level.
        level = std::strcmp(name, "fight") == 0 ? FightLevel : CalmLevel;
    }

    int16_t level = CalmLevel;
    int32_t resets = 0;
    int32_t rewound = 0;
    std::vector<std::string> states;
};

// The cursor made most recently, not owned here; NativeMusicTest picks it up as soon as its
// emitter exists.
StateToneCursor* lastTone = nullptr;

class StateToneDecoder : public DecoderInterface {
public:
    DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) override {
        lastTone = new StateToneCursor(this, streamCursor);
        return lastTone;
    }
    int32_t GetDecoderType() const override { return NativeDecoderType; }
};

DecoderInterface* CreateStateToneDecoder(const void*) {
    return new StateToneDecoder();
}

// Reads the count from the debug info, so no handles are taken that would keep an emitter alive.
int32_t Emitters(SonraEngineInternal& engine) {
    SonraDebugInfo info;
    engine.GetDebugInfo(&info);
    return info.emitters;
}

// Samples of the block that lie near the level.
int32_t CountNear(const std::vector<int16_t>& block, int16_t level) {
    int32_t count = 0;
    // The comparison adds 0 or 1. Both channels count, so the result is in samples and not in
    // frames.
    for (int16_t sample : block) count += std::abs(sample - level) <= level / 10;
    return count;
}

// The bed gets both factories, so native music uses the tone decoder and voices come from the
// recording driver.
class EmitterTest : public ::testing::Test {
protected:
    EmitterTest() : bed(CreateStateToneDecoder, MakeRecordingDriver) {}
    void SetUp() override { AndroidLogClearCapture(); }

    SonraEngineInternal& Engine() { return bed.Engine(); }
    // A second of a constant stereo level.
    DataSourceHandle Constant(int16_t level = CalmLevel, int32_t frames = Rate) {
        return bed.LoadPcm(ConstantWave(level, frames, 2), 2);
    }
    // Statuses and peaks of the steps until the status is 4 or the steps run out.
    int32_t StepsUntilStopped(const EmitterHandle& emitter, int32_t limit) {
        // Steps count from 1. Running out of steps gives -1, which fails the lower bounds in the
        // tests.
        for (int32_t step = 1; step <= limit; ++step) {
            bed.StepAndCapture();
            if (Engine().GetStatus(emitter) == StatusStopped) return step;
        }
        return -1;
    }

    EngineTestBed bed;
};

TEST_F(EmitterTest, FadeInThenFadeOutStopShowInTheStatusAndTheSamples) {
    DataSourceHandle source = Constant();
    EmitterHandle emitter = Engine().CreateEmitter(source, 0);
    // A new emitter reads as stopped and done before it has played at all.
    EXPECT_EQ(Engine().GetStatus(emitter), StatusStopped);
    EXPECT_TRUE(Engine().IsDone(emitter));
    EXPECT_FALSE(Engine().IsPlaying(emitter));

    Engine().Play(emitter, true, 2.0f);
    std::vector<int32_t> peaks;
    std::vector<int32_t> statuses;
    // 24 steps are 2.4 seconds, enough to see the 2 second fade end. Index 18 is the step at 1.9
    // seconds and must still be fading.
    for (int i = 0; i < 24; ++i) {
        peaks.push_back(EngineTestBed::Peak(bed.StepAndCapture()));
        statuses.push_back(Engine().GetStatus(emitter));
    }
    EXPECT_EQ(statuses[0], StatusFadingIn);
    EXPECT_EQ(statuses[18], StatusFadingIn);
    EXPECT_EQ(statuses[23], StatusPlaying);
    EXPECT_LT(peaks[1], 200);
    EXPECT_NEAR(peaks[10], CalmLevel / 2, 100) << "halfway through the fade-in";
    EXPECT_NEAR(peaks[23], CalmLevel, 20);

    Engine().Stop(emitter, 1.0f);
    bed.StepAndCapture();
    EXPECT_EQ(Engine().GetStatus(emitter), StatusFadingOut);
    bed.Step();
    // The mix ramps each block towards the gain of the step: its end shows the fade.
    EXPECT_NEAR(bed.StepAndCapture().back(), CalmLevel * 0.7, 60);
    const int32_t steps = StepsUntilStopped(emitter, 20);
    // Seven of the ten fade steps remain at this point; the upper bound leaves a little slack for
    // the stop to show.
    EXPECT_GE(steps, 7);
    EXPECT_LE(steps, 10);
    // One block is thrown away, since it may still hold the end of the sound. Silence is required
    // from the next one on.
    bed.StepAndCapture();
    EXPECT_EQ(EngineTestBed::Peak(bed.StepAndCapture()), 0);
    EXPECT_EQ(Engine().GetStatus(emitter), StatusStopped) << "idle at the start of the sound";
    EXPECT_TRUE(Engine().IsDone(emitter));
}

TEST_F(EmitterTest, ASecondStopKeepsTheShorterFadeOut) {
    struct Case {
        float first, second;
    };
    // Both orders must end after about 1 second. The second case has spent one step of its fade,
    // so about 9 steps remain instead of 10; a 5 second fade would take around 50.
    for (const Case& c : {Case{5.0f, 1.0f}, Case{1.0f, 5.0f}}) {
        DataSourceHandle source = Constant();
        EmitterHandle emitter = Engine().CreateEmitter(source, 0);
        Engine().Play(emitter, true, 0.0f);
        for (int i = 0; i < 3; ++i) bed.StepAndCapture();
        Engine().Stop(emitter, c.first);
        bed.StepAndCapture();
        Engine().Stop(emitter, c.second);
        // The limit of 60 lets a wrongly kept long fade end, so a failure reports its real length.
        const int32_t steps = StepsUntilStopped(emitter, 60);
        EXPECT_GE(steps, 8) << c.first << " then " << c.second;
        EXPECT_LE(steps, 12) << c.first << " then " << c.second;
        // The looping emitter must not run on into the next case.
        Engine().KillEmitter(emitter);
    }
}

TEST_F(EmitterTest, PauseAndResumeContinueWherePaused) {
    // Three seconds outlast the dozen steps below, so a stop cannot come from the sound ending.
    DataSourceHandle source = Constant(CalmLevel, 3 * Rate);
    EmitterHandle emitter = Engine().CreateEmitter(source, 0);
    Engine().Play(emitter, false, 0.0f);
    for (int i = 0; i < 5; ++i) bed.StepAndCapture();
    // The 1 second fade must be ignored: an emitter that is not paused may not drop into a
    // fade-in.
    Engine().Resume(emitter, 1.0f);
    bed.StepAndCapture();
    EXPECT_EQ(Engine().GetStatus(emitter), StatusPlaying) << "a resume without a pause";

    Engine().Pause(emitter, 0.0f);
    bed.StepAndCapture();
    bed.StepAndCapture();
    EXPECT_EQ(Engine().GetStatus(emitter), StatusPaused);
    const float paused = Engine().GetPlayCursor(emitter);
    // Six steps played before the pause give about 0.6 seconds; the tolerance is one and a half
    // steps.
    EXPECT_NEAR(paused, 0.6f, 0.15f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EngineTestBed::Peak(bed.StepAndCapture()), 0);
    EXPECT_FLOAT_EQ(Engine().GetPlayCursor(emitter), paused);

    Engine().Resume(emitter, 0.0f);
    EXPECT_NEAR(EngineTestBed::Peak(bed.StepAndCapture()), CalmLevel, 20);
    EXPECT_EQ(Engine().GetStatus(emitter), StatusPlaying);
    EXPECT_GT(Engine().GetPlayCursor(emitter), paused);
    // One step moves the cursor by about 0.1 seconds. A larger jump would mean that the time spent
    // paused was counted.
    EXPECT_LT(Engine().GetPlayCursor(emitter), paused + 0.15f);
}

TEST_F(EmitterTest, AnEndedOneShotIsIdleAndDiesOnceUnreferenced) {
    DataSourceHandle source = Constant(CalmLevel, Rate / 5);
    // Pointers let each handle be destroyed at a chosen moment. One emitter stays idle and the
    // other plays, as both must be collected once no handle is left.
    auto idle = std::make_unique<EmitterHandle>(Engine().CreateEmitter(source, 0));
    auto played = std::make_unique<EmitterHandle>(Engine().CreateEmitter(source, 0));
    Engine().Play(*played, false, 0.0f);
    bed.Step();
    EXPECT_EQ(Emitters(Engine()), 2);
    idle.reset();
    bed.Step();
    EXPECT_EQ(Emitters(Engine()), 1) << "a never played emitter without handles";

    // Six steps outlast the 0.2 second sound, so the emitter has stopped by itself.
    for (int i = 0; i < 6; ++i) bed.StepAndCapture();
    EXPECT_EQ(Engine().GetStatus(*played), StatusStopped);
    EXPECT_TRUE(Engine().IsDone(*played));
    EXPECT_FALSE(Engine().IsPlaying(*played));
    bed.Step();
    EXPECT_EQ(Emitters(Engine()), 1) << "kept while referenced";
    played.reset();
    bed.Step();
    EXPECT_EQ(Emitters(Engine()), 0);
}

TEST_F(EmitterTest, SetPlayCursorBeforeTheStartSeeksToTheStart) {
    // A loud first quarter second, then quiet.
    std::vector<int16_t> sound = ConstantWave(500, 2 * Rate, 2);
    // The samples are interleaved, so Rate / 2 values are Rate / 4 frames, a quarter second.
    std::fill(sound.begin(), sound.begin() + Rate / 2, int16_t(2000));
    DataSourceHandle source = bed.LoadPcm(sound, 2);
    EmitterHandle emitter = Engine().CreateEmitter(source, 0);
    Engine().Play(emitter, false, 0.0f);
    // Moves well past the loud part, so hearing 2000 again can only come from the seek.
    for (int i = 0; i < 8; ++i) bed.StepAndCapture();
    EXPECT_NEAR(EngineTestBed::Peak(bed.StepAndCapture()), 500, 20);

    Engine().SetPlayCursor(emitter, -3.0f);
    // The cursor reads 0 before any step: the negative time is clamped in the call.
    EXPECT_FLOAT_EQ(Engine().GetPlayCursor(emitter), 0.0f);
    // The comma runs one step whose block is dropped and measures the second. Two steps reach 0.2
    // seconds, still inside the loud part.
    EXPECT_NEAR(EngineTestBed::Peak((bed.Step(), bed.StepAndCapture())), 2000, 40);
    EXPECT_LT(Engine().GetPlayCursor(emitter), 0.25f);
}

TEST_F(EmitterTest, SetPlayCursorDoesNothingOnNativeMusic) {
    // The content does not matter, since the tone cursor does not read its stream.
    const std::vector<uint8_t> bytes(64, 0);
    StreamMemoryBufferParams stream{bytes.data(), int32_t(bytes.size()), true, false};
    DataSourceHandle music = Engine().LoadDataSource(0, &stream, NativeDecoderType, nullptr, 0);
    EmitterHandle emitter = Engine().CreateEmitter(music, 0);
    Engine().Play(emitter, true, 0.0f);
    for (int i = 0; i < 5; ++i) bed.StepAndCapture();
    const float before = Engine().GetPlayCursor(emitter);
    // Makes sure the cursor is far enough from 0 for a seek to be noticed.
    ASSERT_GT(before, 0.3f);
    Engine().SetPlayCursor(emitter, 0.0f);
    EXPECT_FLOAT_EQ(Engine().GetPlayCursor(emitter), before);
}

TEST_F(EmitterTest, OnlyMonoEmittersHandTheirParametersOnAndNeverParameterSeven) {
    DataSourceHandle mono = bed.LoadPcm(ConstantWave(CalmLevel, Rate, 1), 1);
    EmitterHandle emitter = Engine().CreateEmitter(mono, 0);
    // Taken now, because the stereo emitter below replaces lastSource.
    RecordingSource* voice = lastSource;
    Engine().Set3DEmitterParameterf(emitter, Emitter3DStoredOnly, 10.0f);
    Engine().Set3DEmitterParameterf(emitter, Source3DRolloff, 2.0f);
    Engine().Set3DEmitterVector(emitter, Source3DVelocity, 1.0f, 2.0f, 3.0f);
    bed.Step();
    // Three setters were called, yet the first step sends the whole set in ascending order, with 7
    // left out. That value can still be read back from the emitter.
    EXPECT_EQ(voice->kinds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 8, 9}));
    float value = 0.0f;
    Engine().Get3DEmitterParameterf(emitter, Emitter3DStoredOnly, &value);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // Cleared so that the next step shows whether unchanged values are sent again.
    voice->kinds.clear();
    bed.Step();
    EXPECT_TRUE(voice->kinds.empty()) << "sent once, when changed";

    DataSourceHandle stereo = Constant();
    EmitterHandle wide = Engine().CreateEmitter(stereo, 0);
    Engine().Set3DEmitterParameterf(wide, Source3DRolloff, 4.0f);
    bed.Step();
    EXPECT_TRUE(lastSource->kinds.empty());
    Engine().Get3DEmitterParameterf(wide, Source3DRolloff, &value);
    EXPECT_FLOAT_EQ(value, 4.0f) << "kept, not sent";
}

TEST_F(EmitterTest, AMonoSoundInMemoryGoesUpWholeWithoutACopy) {
    const std::vector<int16_t> sound = SineWave(500.0, Rate, Rate / 2, 6000.0, 1);
    // The stream works on the caller's memory, so the vector must outlive the source. The address
    // check below depends on it.
    StreamMemoryBufferParams stream{reinterpret_cast<const uint8_t*>(sound.data()),
                                    int32_t(sound.size() * 2), false, false};
    TrackParams format{1, Rate, 16, int32_t(sound.size())};
    DataSourceHandle source =
        Engine().LoadDataSource(MemoryBufferStream, &stream, RawDecoderType, &format, 0);
    EmitterHandle emitter = Engine().CreateEmitter(source, 0);
    Engine().Play(emitter, false, 0.0f);
    const int32_t peak = EngineTestBed::Peak(bed.StepAndCapture());
    // Stops the test before the indexing below if nothing was uploaded. A count of one also shows
    // that the half second was not split into pieces.
    ASSERT_EQ(lastSource->uploads.size(), 1u);
    EXPECT_EQ(lastSource->uploads[0].data, sound.data()) << "the caller's own samples";
    EXPECT_EQ(lastSource->uploads[0].bytes, int32_t(sound.size() * 2));
    EXPECT_GT(peak, 4000);
}

TEST_F(EmitterTest, APreparedEmitterKeepsItsChannelsApart) {
    // A quarter second of 22050 Hz stereo is 22050 bytes: the buffers hold whole frames only.
    constexpr int32_t OddRate = 22050;
    std::vector<int16_t> sound;
    for (int32_t frame = 0; frame < 2 * OddRate; ++frame) {
        // Left is positive and right is negative, so a swap shows in the signs whatever the gain.
        sound.push_back(CalmLevel);
        sound.push_back(-CalmLevel);
    }
    // Raw samples from a file: the decoder fills every byte asked for, half frames included.
    TempDir folder;
    const std::string path = folder.Write(
        "odd.pcm", std::string(reinterpret_cast<const char*>(sound.data()), sound.size() * 2));
    TrackParams format{2, OddRate, 16, 2 * OddRate};
    DataSourceHandle source =
        Engine().LoadDataSource(CFileStream, path.c_str(), RawDecoderType, &format, 0);
    ASSERT_TRUE(Engine().IsReady(source));
    // Covers both ways of making an emitter, as each has to fill its first buffers with whole
    // frames.
    for (bool prepared : {false, true}) {
        EmitterHandle emitter =
            prepared ? Engine().CreateEmitterAsync(source, 0) : Engine().CreateEmitter(source, 0);
        // An emitter made at once is ready before any step, while an asynchronous one is not, so
        // readiness is the opposite of the flag.
        EXPECT_NE(Engine().IsReady(emitter), prepared);
        Engine().Play(emitter, false, 0.0f);
        int32_t swapped = 0;
        // Twelve steps are 1.2 seconds of the 2 second sound, which crosses several quarter-second
        // buffers.
        for (int i = 0; i < 12; ++i) {
            const std::vector<int16_t> block = bed.StepAndCapture();
            // Sample k is left and k + 1 is right. Silence has neither sign and is not counted as
            // swapped.
            for (size_t k = 0; k + 1 < block.size(); k += 2)
                swapped += block[k] < 0 || block[k + 1] > 0;
        }
        EXPECT_EQ(swapped, 0) << (prepared ? "prepared by its first step" : "made at once");
        EXPECT_TRUE(Engine().IsReady(emitter));
        // Otherwise this emitter would be mixed into the second pass.
        Engine().KillEmitter(emitter);
    }
}

TEST_F(EmitterTest, GainPitchAndGroupRampsMultiplyIntoTheVoice) {
    DataSourceHandle source = Constant();
    EmitterHandle inGroup = Engine().CreateEmitter(source, 0);
    EmitterHandle other = Engine().CreateEmitter(source, 0);
    Engine().SetGroup(inGroup, 3);
    Engine().Play(inGroup, true, 0.0f);
    Engine().Play(other, true, 0.0f);
    bed.Step();
    // Bit 3 matches the group set above; the other emitter is the control and must keep gain 1 and
    // pitch 1.
    Engine().SetGroupGain(1u << 3, 0.25f, 0.0f);
    Engine().SetGain(inGroup, 0.5f, 0.0f);
    Engine().SetPitch(inGroup, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(Engine().GetPitch(inGroup), 2.0f) << "the target until the next step";
    bed.Step();
    // 0.5 of its own times 0.25 of the group is 0.125.
    EXPECT_FLOAT_EQ(Engine().GetGain(inGroup), 0.125f);
    EXPECT_FLOAT_EQ(Engine().GetGain(other), 1.0f);
    // The pitch goes from 1 to 2 in 1 second, so one step adds 0.1. Before that step the getter
    // returned the target itself.
    EXPECT_NEAR(Engine().GetPitch(inGroup), 1.1f, 1e-5) << "a tenth of the way";
    EXPECT_FLOAT_EQ(Engine().GetPitch(other), 1.0f);
    Engine().SetGain(other, 3.0f, 0.0f);
    bed.Step();
    EXPECT_FLOAT_EQ(Engine().GetGain(other), 3.0f) << "not clamped";
}

TEST_F(EmitterTest, ListenerAndGeneralParametersReachTheDriverAtTheNextStepOnly) {
    // The cast holds because the fixture builds its bed with MakeRecordingDriver.
    auto& driver = static_cast<RecordingDriver&>(bed.Driver());
    // Takes any parameters sent at the start out of the way, so the list below holds just the four
    // changes.
    bed.Step();
    driver.globalKinds.clear();
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    Engine().Set3DListenerOrientation(orientation);
    Engine().Set3DGeneralParameterf(Global3DSpeedOfSound, 300.0f);
    Engine().Set3DListenerPosition(1.0f, 2.0f, 3.0f);
    Engine().Set3DGeneralParameteri(Global3DDistanceModel, 1);
    EXPECT_TRUE(driver.globalKinds.empty());
    bed.Step();
    // Four setters give four kinds in ascending order, all sent within one step.
    EXPECT_EQ(driver.globalKinds, (std::vector<int32_t>{1, 2, 4, 6}));
    bed.Step();
    EXPECT_EQ(driver.globalKinds.size(), 4u) << "each change is handed on once";
    float position[3] = {};
    Engine().Get3DListenerPosition(position);
    EXPECT_EQ(position[1], 2.0f);
}

TEST_F(EmitterTest, ListsWalkTheMainThenTheNewRegistryUpToTheirCapacity) {
    DataSourceHandle first = Constant();
    DataSourceHandle second = Constant();
    std::vector<EmitterHandle> made;
    for (const DataSourceHandle* source : {&first, &second, &first})
        made.push_back(Engine().CreateEmitter(*source, 0));
    // The step moves the first three emitters to the main registry; the one made after it is still
    // in the new registry when the lists are read.
    bed.Step();
    made.push_back(Engine().CreateEmitter(first, 0));
    std::vector<EmitterHandle> out(8);
    ASSERT_EQ(Engine().GetEmitterHandles(first, out.data(), 8), 3);
    // The handle at index 1 belongs to the second source and is skipped. The newest emitter comes
    // last, since the new registry is walked second.
    EXPECT_TRUE(out[0] == made[0] && out[1] == made[2] && out[2] == made[3]);
    // A small capacity cuts the list and the result gives the number written, not the number that
    // exist.
    EXPECT_EQ(Engine().GetEmitterHandles(first, out.data(), 2), 2);
    EXPECT_EQ(Engine().GetAllEmitters(out.data(), 8), 4);
    EXPECT_EQ(Engine().GetAllEmitters(out.data(), 3), 3);
    EXPECT_EQ(Engine().GetEmitterHandles(DataSourceHandle(), out.data(), 8), 0);
    EXPECT_TRUE(Engine().GetData(made[1]) == second);
    EXPECT_TRUE(Engine().GetData(EmitterHandle()).IsInvalid());
}

// Adds one native music source and its emitter, not yet playing. The handles are members of the
// derived class, so they are destroyed before the bed in the base class.
class NativeMusicTest : public EmitterTest {
protected:
    void SetUp() override {
        EmitterTest::SetUp();
        StreamMemoryBufferParams stream{bytes.data(), int32_t(bytes.size()), true, false};
        music = Engine().LoadDataSource(0, &stream, NativeDecoderType, nullptr, 0);
        emitter = Engine().CreateEmitter(music, 0);
        // Copied at once, since a later native emitter would replace lastTone.
        tone = lastTone;
    }

    std::vector<uint8_t> bytes = std::vector<uint8_t>(64, 0);
    DataSourceHandle music;
    EmitterHandle emitter;
    StateToneCursor* tone = nullptr;
};

TEST_F(NativeMusicTest, ASwitchWhilePlayingTrimsTheQueueAndRefillsInTheNewState) {
    Engine().Play(emitter, true, 0.0f);
    // Lets the queue fill and the level settle, so that calm sound is waiting when the state
    // changes.
    for (int i = 0; i < 8; ++i) bed.StepAndCapture();
    ASSERT_NEAR(EngineTestBed::Peak(bed.StepAndCapture()), CalmLevel, 20);

    Engine().SetInteractiveMusicState(emitter, "fight");
    // The cursor gets the name inside the call, before any step runs.
    EXPECT_EQ(tone->states, (std::vector<std::string>{"fight"}));
    const std::vector<int16_t> next = bed.StepAndCapture();
    EXPECT_GT(tone->rewound, 0);
    // A stereo 16-bit frame is 4 bytes. Any other remainder would shift the channels after the
    // refill.
    EXPECT_EQ(tone->rewound % 4, 0) << "whole frames";
    // Without the trim the queued half second of calm would play first.
    EXPECT_GT(CountNear(next, FightLevel), int32_t(next.size()) * 9 / 10);
    // By the second block no queued calm sound may be left.
    EXPECT_EQ(CountNear(bed.StepAndCapture(), CalmLevel), 0);
}

TEST_F(NativeMusicTest, ASwitchWhileIdleRestartsInTheNewState) {
    // Gives the idle emitter time to fill its buffers with calm sound before the switch.
    bed.Step();
    bed.Step();
    Engine().SetInteractiveMusicState(emitter, "fight");
    bed.Step();
    EXPECT_EQ(tone->resets, 1);
    // The name arrives twice, once from the call and once more with the restart, so the reset
    // cursor begins in the new state.
    EXPECT_EQ(tone->states, (std::vector<std::string>{"fight", "fight"}));
    Engine().Play(emitter, true, 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CountNear(bed.StepAndCapture(), CalmLevel), 0) << "nothing pre-filled plays";
}

TEST_F(NativeMusicTest, StateNamesLongerThanThirtyThreeCharactersAreRefused) {
    // The longest name is accepted and one character more is logged and dropped, which leaves the
    // state as it was.
    const std::string longest(MusicStateNameMax, 's');
    Engine().SetInteractiveMusicState(emitter, longest.c_str());
    Engine().SetInteractiveMusicState(emitter, (longest + "!").c_str());
    EXPECT_EQ(tone->states, (std::vector<std::string>{longest}));
    EXPECT_TRUE(AndroidLogContains("SONRA", "Music state name too long"));

    // Any other emitter ignores a state.
    DataSourceHandle plain = Constant();
    EmitterHandle other = Engine().CreateEmitter(plain, 0);
    Engine().SetInteractiveMusicState(other, "fight");
    Engine().Play(other, false, 0.0f);
    // Still the plain level of 1000, so the state call neither changed nor stopped the sound.
    EXPECT_NEAR(EngineTestBed::Peak(bed.StepAndCapture()), CalmLevel, 20);
}
} // namespace
