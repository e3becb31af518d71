// The sound manager playing a sound-pack label whose file is cached (µs and heap allocations per
// call), against creating, setting and playing an OpenAL Soft source on a loopback device in
// the same run. The manager's engine runs on the tests' capture driver with its threads
// stopped; each played sound is stopped and cleaned up outside the timing.
#include "audio/SonraDriverFactory.h"
#include "audio/SonraFileSystem.h"
#include "bench/HeapCounter.h"
#include "bench/OpenALLoopback.h"
#include "sound/SoundManager.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/TempDir.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t Rate = 32000;
constexpr int32_t Frames = 3200;
constexpr uint32_t CleanUpStepMs = 200;

SonraDriver* MakeCaptureDriver() {
    return new CaptureDriver();
}

// A one-sound pack ("hit", a 3D sound with random gain and pitch) in a temporary game folder.
class PackFolder {
public:
    PackFolder() {
        SetSonraDriverFactory(MakeCaptureDriver);
        const std::vector<int16_t> samples(Frames, 900);
        const std::vector<uint8_t> wav =
            WavWriter().Fmt(WavWriter::Pcm(1, Rate, 16)).Data(Pcm16Bytes(samples)).Build();
        dir.Write("audio/hit.wav", std::string(wav.begin(), wav.end()));
        SoundPackWriter writer;
        writer.Sounds(1)
            .Sound({{"uid", "0"},
                    {"label", "hit"},
                    {"format", "pcm"},
                    {"group", "1"},
                    {"mingainmod", "0.8"},
                    {"maxgainmod", "1.2"},
                    {"minpitchmod", "0.9"},
                    {"maxpitchmod", "1.1"},
                    {"refdistance", "10"},
                    {"maxdistance", "40"}})
            .Groups(1)
            .Group({{"uid", "1"}, {"pos3d", "yes"}, {"name", "sfx_world"}});
        dir.Write("soundpack", writer.Text());
        GetSonraFileSystem()->PushPath((dir.Path() + "/").c_str());
        sounds = new SoundManager();
        sounds->Init();
        sounds->GetEngine().StopUpdateThreads();
    }
    ~PackFolder() {
        delete sounds;
        GetSonraFileSystem()->PopPath();
        DestroySonraEngine();
        SetSonraDriverFactory(nullptr);
    }

    TempDir dir;
    SoundManager* sounds = nullptr;
};

void BM_PlaySoundCached(benchmark::State& state) {
    PackFolder folder;
    SoundManager& sounds = *folder.sounds;
    const PooledString label("hit");
    const Vec3 position{3, 4, 5};
    if (sounds.PlaySound(label, position, 0) < 0) {
        state.SkipWithError("the sound does not play");
        return;
    }
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load(std::memory_order_relaxed);
        const int32_t id = sounds.PlaySound(label, position, 0);
        allocations += heapAllocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        sounds.StopSound(id, 0.0f);
        sounds.GetEngine().UpdateSourcesThreaded();
        sounds.GetEngine().UpdateEmittersThreaded();
        sounds.Update(CleanUpStepMs);
        state.ResumeTiming();
    }
    state.counters["allocs_per_call"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PlaySoundCached)->Unit(benchmark::kMicrosecond);

// The same work for OpenAL Soft: a new source on a loaded buffer, its distances, gain, pitch and
// position, then play.
void BM_OpenALSoftPlaySource(benchmark::State& state) {
    OpenALLoopback loopback(Rate);
    if (!loopback.Open()) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    const std::vector<int16_t> samples(Frames, 900);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * 2), Rate);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load(std::memory_order_relaxed);
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcef(source, AL_REFERENCE_DISTANCE, 10.0f);
        alSourcef(source, AL_MAX_DISTANCE, 40.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(source, AL_GAIN, 0.8f + 0.004f * float(std::rand() % 101));
        alSourcef(source, AL_PITCH, 0.9f + 0.002f * float(std::rand() % 101));
        alSource3f(source, AL_POSITION, 3, 4, 5);
        alSourcePlay(source);
        allocations += heapAllocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        alSourceStop(source);
        alDeleteSources(1, &source);
        state.ResumeTiming();
    }
    state.counters["allocs_per_call"] = double(allocations) / double(state.iterations());
    alDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_OpenALSoftPlaySource)->Unit(benchmark::kMicrosecond);

} // namespace
