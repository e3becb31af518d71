/*
 * Checks the public engine object: its creation and destruction, the type tables, the suspend
 * count, the step clock and the 3D parameter blocks. The fixture installs a capture driver,
 * initialises the engine and then stops its update threads, so time moves only when a test runs a
 * step itself. Expected failures are counted in the captured log, which is cleared once the setup
 * is done.
 */
#include "audio/SonraEngine.h"

#include "audio/DecoderInterface.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraTime.h"
#include "audio/StreamInterface.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tests/support/CaptureDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
SonraDriver* MakeCapture() {
    return new CaptureDriver();
}

// Counts matching lines instead of asking whether one exists, so a message that is logged twice is
// noticed.
int CountLines(const char* text) {
    int count = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

// A stream factory that creates nothing; it serves to fill slots in the type table.
StreamInterface* NoStream(const void*) {
    return nullptr;
}

// The public engine on a capture driver, its threads stopped so that steps run by hand.
class SonraEngineTest : public ::testing::Test {
protected:
    // The driver factory has to be in place before the engine is initialised. The threads are
    // stopped next, and the log is cleared last so that lines from the start-up do not count.
    void SetUp() override {
        SetSonraDriverFactory(MakeCapture);
        engine = GetSonraEngine();
        engine->Initialize();
        engine->StopUpdateThreads();
        AndroidLogClearCapture();
    }
    // Works through the global function and not through the engine pointer, because some tests
    // have already destroyed that engine. A repeated destroy is allowed.
    void TearDown() override {
        DestroySonraEngine();
        SetSonraDriverFactory(nullptr);
    }

    // Plays one second of mono sound: 32000 samples, 64000 bytes, and as many frames as samples.
    // The buffer and the source handle are kept in the fixture and so outlast this call.
    EmitterHandle PlayingTone(float fade = 0) {
        samples.assign(32000, 1000);
        StreamMemoryBufferParams stream{reinterpret_cast<const uint8_t*>(samples.data()),
                                        int32_t(samples.size() * 2), true, false};
        TrackParams format{1, 32000, 16, int32_t(samples.size())};
        source = engine->LoadDataSource(MemoryBufferStream, &stream, RawDecoderType, &format, 0);
        EmitterHandle emitter = engine->CreateEmitter(source, 0);
        engine->Play(emitter, false, fade);
        return emitter;
    }

    SonraEngine* engine = nullptr;
    std::vector<int16_t> samples;
    DataSourceHandle source;
};
} // namespace

TEST_F(SonraEngineTest, GetSonraEngineGivesOneObjectUntilDestroyed) {
    EXPECT_EQ(GetSonraEngine(), engine);
    DestroySonraEngine();
    DestroySonraEngine();
    SonraEngine* fresh = GetSonraEngine();
    // The new pointer is not compared with the old one, since a new object may be given the same
    // address.
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsSuspended()) << "a fresh internal engine came with it";
}

TEST_F(SonraEngineTest, ASecondInitializeOnlyLogs) {
    engine->Initialize();
    EXPECT_EQ(CountLines("Sonra already initialized"), 1);
    // Nothing was registered again: 6 stream-type slots would be gone otherwise.
    EXPECT_EQ(engine->RegisterStreamType(NoStream), 2);
}

// Ids end at 30. The failing call returns -1 and logs one line, while the successful ones before
// it log none.
TEST_F(SonraEngineTest, TheTypeTablesHoldThirtyOneEntries) {
    for (int32_t id = 2; id < 31; ++id) EXPECT_EQ(engine->RegisterStreamType(NoStream), id);
    EXPECT_EQ(engine->RegisterStreamType(NoStream), -1);
    EXPECT_EQ(CountLines("Maximum stream type reached"), 1);
    for (int32_t id = 6; id < 31; ++id) EXPECT_EQ(engine->RegisterDecoderType(nullptr), id);
    EXPECT_EQ(engine->RegisterDecoderType(nullptr), -1);
    EXPECT_EQ(CountLines("Maximum decoder type reached"), 1);
}

// The public engine is the same object that handles reach through the global cell. Destroying it
// empties the cell, and a new engine fills it again.
TEST_F(SonraEngineTest, HandlesNameTheGameEngineAndOutliveIt) {
    EXPECT_EQ(SonraEngineInternalCell().load(), engine);
    EXPECT_EQ(GetSonraEngineInternal(), engine) << "no second engine beside the game's";
    {
        EmitterHandle emitter = PlayingTone();
        ASSERT_TRUE(engine->IsPlaying(emitter));
        // Destroyed while the emitter plays. The copy and the two releases that follow must manage
        // without an engine.
        DestroySonraEngine();
        EXPECT_EQ(SonraEngineInternalCell().load(), nullptr);
        EmitterHandle copy(emitter);
        emitter = EmitterHandle();
        // The fixture's handle is cleared too, so nothing from the old engine is left when the
        // next one is created.
        source = DataSourceHandle();
    }
    SonraEngine* fresh = GetSonraEngine();
    EXPECT_EQ(SonraEngineInternalCell().load(), fresh);
}

// These entry points refuse to step even though the fixture has stopped the threads. Each logs one
// line, and the play cursor stays at 0.
TEST_F(SonraEngineTest, TheUpdateEntriesOnlyLog) {
    EmitterHandle emitter = PlayingTone();
    engine->Update();
    engine->UpdateSources();
    engine->UpdateEmitters();
    EXPECT_EQ(CountLines("cannot be call when threading is enabled"), 3);
    EXPECT_EQ(engine->GetPlayCursor(emitter), 0.0f);
}

TEST_F(SonraEngineTest, AClockThatWentBackGivesAnEmptyStep) {
    // The fade-in shows how much time a step saw.
    EmitterHandle emitter = PlayingTone(1.0f);
    const double now = SonraNowSeconds();
    // Puts the last step 1000 seconds into the future, so the time passed comes out negative. It
    // must count as 0: the gain neither moves nor jumps.
    engine->SetLastEmitterStepTime(now + 1000);
    engine->UpdateEmittersThreaded();
    EXPECT_EQ(engine->GetGain(emitter), 0.0f);
    // The step stores the present time even so. Otherwise the following steps would stay empty
    // until the clock had caught up.
    EXPECT_LT(engine->GetLastEmitterStepTime(), now + 1000) << "the step's time is kept";
    // 0.05 s of a one-second fade gives a gain of about 0.05. The upper bound leaves room for a
    // slow machine, where the limit of a tenth of a second holds it near 0.1.
    engine->SetLastEmitterStepTime(SonraNowSeconds() - 0.05);
    engine->UpdateEmittersThreaded();
    EXPECT_GT(engine->GetGain(emitter), 0.04f);
    EXPECT_LT(engine->GetGain(emitter), 0.11f) << "a step counts at most a tenth of a second";
}

TEST_F(SonraEngineTest, SuspendAndResumeNest) {
    engine->Suspend();
    engine->Suspend();
    // One resume undoes one suspend, so the engine stays suspended until the second.
    engine->Resume();
    EXPECT_TRUE(engine->IsSuspended());
    engine->Resume();
    EXPECT_FALSE(engine->IsSuspended());
}

TEST_F(SonraEngineTest, ThreeDParametersKeepTheirIdRules) {
    EmitterHandle emitter = PlayingTone();
    SonraEngine::Emitter3DParameters block;
    // Relative is 1 and the seven values are 2 to 8. All differ, so a value stored in the wrong
    // place would show.
    block.relative = 1;
    for (int i = 0; i < 7; ++i) block.values[i] = float(i + 2);
    engine->Set3DEmitterParameters(emitter, block);
    // Id 1 belongs to a float value, which the integer setter must leave alone: the first value
    // stays 2 and does not become 99.
    engine->Set3DEmitterParameteri(emitter, 1, 99);
    SonraEngine::Emitter3DParameters read;
    engine->Get3DEmitterParameters(emitter, &read);
    EXPECT_EQ(read.relative, 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(read.values[i], float(i + 2)) << i + 1;

    engine->Set3DGeneralParameter({2.0f, 1497.0f, 3, 7});
    float doppler = 0;
    // Starts at -5, a value the engine was never given, so that a getter which writes nothing can
    // be told from one which writes 0.
    int32_t model = 0, setting = -5;
    engine->Get3DGeneralParameterf(0, &doppler);
    engine->Get3DGeneralParameteri(2, &model);
    engine->Get3DGeneralParameteri(3, &setting);
    EXPECT_EQ(doppler, 2.0f);
    EXPECT_EQ(model, 3);
    EXPECT_EQ(setting, -5) << "only id 2 is read";
    SonraEngine::General3DParameters general;
    engine->Get3DGeneralParameter(&general);
    EXPECT_EQ(general.speedOfSound, 1497.0f);
    EXPECT_EQ(general.setting, 7) << "the block reads all four";

    engine->Set3DListenerVelocity(1, 2, 3);
    // The six numbers are two vectors, (0, 0, -1) and (0, 1, 0). The checks at indices 2 and 4
    // read the one non-zero part of each, which would expose swapped components.
    engine->Set3DListenerOrientation(0, 0, -1, 0, 1, 0);
    float v[3] = {}, o[6] = {};
    engine->Get3DListenerVelocity(&v[0], &v[1], &v[2]);
    engine->Get3DListenerOrientation(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]);
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_EQ(o[2], -1.0f);
    EXPECT_EQ(o[4], 1.0f);
}
