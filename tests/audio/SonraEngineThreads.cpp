// The engine's two steps on threads of their own and the mix drained by a third, while the game
// thread creates, plays, copies and drops handles, kills emitters and releases sources.
#include "audio/SonraEngineInternal.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/EngineTestBed.h"
#include "tests/support/SineGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {
constexpr int32_t Rate = EngineTestBed::Rate;
constexpr int Rounds = 400;
constexpr size_t KeptHandles = 24;

// Runs the work every millisecond until stopped.
class Ticker {
public:
    explicit Ticker(std::function<void()> work)
        : thread([this, work] {
              while (!stop) {
                  work();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~Ticker() {
        stop = true;
        thread.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

TEST(SonraEngineThreads, StepsRunWhileTheGameThreadWorksHandles) {
    EngineTestBed bed;
    SonraEngineInternal& engine = bed.Engine();
    const std::vector<int16_t> sound = ConstantWave(500, Rate / 20, 2);
    std::vector<EmitterHandle> kept;
    std::vector<DataSourceHandle> sources;
    {
        Ticker sourceStep([&] { engine.UpdateSources(); });
        Ticker emitterStep([&] { engine.UpdateEmitters(0.033f); });
        Ticker writer([&] { bed.Driver().Capture(256); });
        for (int round = 0; round < Rounds; ++round) {
            // At once, or streamed, into memory or decoded by the source step.
            const int32_t mode = round % 4 - 1;
            sources.push_back(bed.LoadWav(sound, 2, Rate, round % 3, mode));
            const DataSourceHandle& source = sources[size_t(round) % sources.size()];
            EmitterHandle emitter = round % 2 ? engine.CreateEmitterAsync(source, round % 7)
                                              : engine.CreateEmitter(source, round % 7);
            EmitterHandle copy = emitter;
            engine.Play(copy, round % 5 == 0, 0.01f);
            engine.SetGain(emitter, 0.5f, 0.05f);
            engine.GetStatus(copy);
            if (round % 6 == 0) engine.KillEmitter(emitter);
            if (round % 9 == 0) engine.ReleaseDatasource(sources.front());
            if (round % 13 == 0) engine.StopAllEmitters(~0u, 0.0f);
            // Older handles, whose emitters the steps may be destroying right now.
            for (size_t k = size_t(round) % 3; k < kept.size(); k += 3) {
                EmitterHandle again = kept[k];
                engine.SetPitch(again, 1.5f, 0.0f);
                engine.IsPlaying(kept[k]);
            }
            kept.push_back(copy);
            if (kept.size() > KeptHandles) kept.erase(kept.begin());
            if (sources.size() > KeptHandles / 2) sources.erase(sources.begin());
            std::this_thread::yield();
        }
        kept.clear();
        sources.clear();
    }
    // By hand now: once the loops are stopped, what nothing refers to any more dies.
    engine.StopAllEmitters(~0u, 0.0f);
    for (int i = 0; i < 4; ++i) bed.Step(0.1f);
    SonraDebugInfo info;
    engine.GetDebugInfo(&info);
    EXPECT_EQ(info.dataSources, 0);
    EXPECT_EQ(info.emitters, 0);
}
TEST(SonraEngineThreads, AHandleNeverReachesAnEmitterItsSourceStepIsDestroying) {
    EngineTestBed bed;
    SonraEngineInternal& engine = bed.Engine();
    const std::vector<int16_t> sound = ConstantWave(500, Rate / 20, 1);
    Ticker sourceStep([&] { engine.UpdateSources(); });
    Ticker emitterStep([&] { engine.UpdateEmitters(0.033f); });
    for (int round = 0; round < Rounds / 4; ++round) {
        DataSourceHandle source = bed.LoadPcm(sound, 1);
        EmitterHandle emitter = engine.CreateEmitter(source, 0);
        engine.Play(emitter, true, 0.0f);
        engine.ReleaseDatasource(source);
        // The handle's cached pointer must stop passing the stamp test before the emitter goes.
        while (engine.IsValid(emitter)) engine.SetGain(emitter, 0.5f, 0.0f);
        EXPECT_FALSE(engine.IsPlaying(emitter));
    }
}
} // namespace
