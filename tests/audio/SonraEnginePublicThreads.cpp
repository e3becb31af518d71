// The public engine with its own two update threads and the mix drained by a third, while the
// game thread loads, plays, pauses, resumes and stops sounds and suspends the engine.
#include "audio/DecoderInterface.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraEngine.h"
#include "audio/StreamInterface.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/SineGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
constexpr int32_t Rate = 32000;
// With a sleep of one millisecond each, the rounds take at least 150 ms, which gives the update
// threads time to get in between the calls.
constexpr int Rounds = 150;

// Written when the engine asks for its driver and read by the draining thread, hence atomic. It
// does not own the driver.
std::atomic<CaptureDriver*> capture{nullptr};

SonraDriver* MakeCapture() {
    auto* driver = new CaptureDriver();
    capture = driver;
    return driver;
}

// Loads 16-bit stereo samples from memory. The stream wants bytes and the format wants frames:
// 6400 samples are 12800 bytes but 3200 frames.
DataSourceHandle LoadTone(SonraEngine& engine, const std::vector<int16_t>& samples) {
    StreamMemoryBufferParams stream{reinterpret_cast<const uint8_t*>(samples.data()),
                                    int32_t(samples.size() * sizeof(int16_t)), true, false};
    TrackParams format{2, Rate, 16, int32_t(samples.size() / 2)};
    return engine.LoadDataSource(MemoryBufferStream, &stream, RawDecoderType, &format, 1);
}

// Polls until the condition holds; false after about five seconds.
template <class Condition>
bool Eventually(Condition condition) {
    // Tests the condition before sleeping, so one that already holds costs no wait.
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

TEST(SonraEnginePublicThreads, TheUpdateThreadsStepBesideAPlayingGameThread) {
    SetSonraDriverFactory(MakeCapture);
    SonraEngine* engine = GetSonraEngine();
    engine->Initialize();
    std::atomic<bool> draining{true};
    // Started after Initialize, because the loop uses the captured driver without checking it for
    // null.
    std::thread drain([&] {
        while (draining) {
            capture.load()->Capture(256);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    const std::vector<int16_t> tone = ConstantWave(800, Rate / 10, 2);
    DataSourceHandle source = LoadTone(*engine, tone);
    ASSERT_TRUE(engine->IsReady(source));
    EmitterHandle first = engine->CreateEmitter(source, 0);
    // Nothing here steps the engine by hand, so the gain can leave 0 only if an update thread runs
    // the fade.
    engine->Play(first, true, 0.2f);
    EXPECT_TRUE(Eventually([&] { return engine->GetGain(first) > 0.0f; }))
        << "the emitter thread runs the fades";

    std::vector<EmitterHandle> playing;
    for (int round = 0; round < Rounds; ++round) {
        // Rounds 0, 3, 6 and so on load a new source. Its handle is a temporary that ends with
        // this statement, leaving the emitter without a source handle held by the test.
        EmitterHandle emitter =
            engine->CreateEmitter(round % 3 ? source : LoadTone(*engine, tone), round);
        engine->Play(emitter, round % 2 == 0, 0.01f);
        engine->SetGain(emitter, 0.5f, 0.02f);
        playing.push_back(emitter);
        // Pauses in rounds 0, 5, 10 and resumes in 2, 7, 12, so the new emitters of two rounds in
        // five are started while the group is being paused.
        if (round % 5 == 0) engine->PauseAllEmitters(1u << 1, 0.01f);
        if (round % 5 == 2) engine->ResumeAllEmitters(1u << 1, 0.01f);
        if (round % 7 == 0) {
            // Suspend and Resume come in pairs, which is why the engine must not be suspended at
            // the end.
            engine->Suspend();
            engine->Resume();
        }
        // Keeps at most eight handles. The oldest emitter is stopped and its handle dropped at
        // once, without waiting for the stop to be carried out.
        if (playing.size() > 8) {
            engine->Stop(playing.front(), 0.0f);
            playing.erase(playing.begin());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine->StopAllEmitters(0xffffffffu, 0.0f);
    EXPECT_TRUE(Eventually([&] { return engine->IsDone(first); }));
    EXPECT_FALSE(engine->IsSuspended());

    // The order matters: the draining thread must be joined before the engine is destroyed, as it
    // still uses the driver. The handles are released while the engine exists, and the factory is
    // reset so that later tests do not get this one.
    draining = false;
    drain.join();
    playing.clear();
    first = EmitterHandle();
    source = DataSourceHandle();
    DestroySonraEngine();
    SetSonraDriverFactory(nullptr);
}
