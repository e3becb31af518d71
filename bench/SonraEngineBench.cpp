// The audio engine core: one emitter step (µs) for 32 to 256 playing emitters, against the
// 33 ms period of the emitter thread; a handle's lookup by its stamp, through the registry and,
// beside them, in a std::unordered_map on the same ids; and the engine's polling readers-writer
// lock against pthread_rwlock with 1 to 8 readers and a writer (reads per second, the writer's
// mean wait).
#include "audio/Emitter.h"
#include "audio/SonraSpinLock.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/EngineTestBed.h"
#include "tests/support/SineGenerator.h"

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {
constexpr int32_t Rate = EngineTestBed::Rate;
constexpr float StepSeconds = 0.033f;
constexpr double PeriodMicroseconds = 33000;
// Output frames the writer drains per step.
constexpr int32_t StepFrames = 1056;
constexpr int32_t LookupEmitters = 256;
constexpr int WriterRounds = 20;
constexpr int TableValues = 64;
constexpr int OutsideWork = 200;

// Playing looped emitters of a second of stereo sound, merged into the main registry.
std::vector<EmitterHandle> PlayingEmitters(EngineTestBed& bed, const DataSourceHandle& source,
                                           int64_t count) {
    std::vector<EmitterHandle> emitters;
    for (int64_t i = 0; i < count; ++i) {
        emitters.push_back(bed.Engine().CreateEmitter(source, 0));
        bed.Engine().Play(emitters.back(), true, 0.0f);
    }
    bed.Step(StepSeconds);
    return emitters;
}

void EmitterStep(benchmark::State& state) {
    EngineTestBed bed;
    DataSourceHandle source = bed.LoadPcm(SineWave(440.0, Rate, Rate, 3000.0, 2), 2);
    const std::vector<EmitterHandle> emitters = PlayingEmitters(bed, source, state.range(0));
    for (auto _ : state) {
        bed.Engine().UpdateEmitters(StepSeconds);
        // The writer's mix is not the step's cost.
        state.PauseTiming();
        bed.Driver().Capture(StepFrames);
        state.ResumeTiming();
    }
    state.counters["period_percent"] =
        benchmark::Counter(double(state.iterations()) * PeriodMicroseconds * 1e-6 / 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EmitterStep)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// Lookups under the main emitter lock, which the caller holds (not measured).
class LookupFixture {
public:
    LookupFixture() {
        source = bed.LoadPcm(ConstantWave(100, Rate, 1), 1);
        emitters = PlayingEmitters(bed, source, LookupEmitters);
        for (const EmitterHandle& emitter : emitters)
            map[emitter.GetId()] = bed.Engine().FindEmitter(emitter);
    }

    EngineTestBed bed;
    DataSourceHandle source;
    std::vector<EmitterHandle> emitters;
    std::unordered_map<int64_t, Emitter*> map;
};

void LookupStampHit(benchmark::State& state) {
    LookupFixture fixture;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.bed.Engine().FindEmitter(fixture.emitters[next]));
        next = (next + 1) % fixture.emitters.size();
    }
}
BENCHMARK(LookupStampHit);

void LookupRegistryPath(benchmark::State& state) {
    LookupFixture fixture;
    // Handles built from the ids alone never pass the stamp test.
    std::vector<EmitterHandle> byId;
    for (const EmitterHandle& emitter : fixture.emitters)
        byId.emplace_back(emitter.GetId(), &SonraEngineInternalCell(), nullptr, 0, 0);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.bed.Engine().FindEmitter(byId[next]));
        next = (next + 1) % byId.size();
    }
}
BENCHMARK(LookupRegistryPath);

void LookupUnorderedMap(benchmark::State& state) {
    LookupFixture fixture;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.map.find(fixture.emitters[next].GetId())->second);
        next = (next + 1) % fixture.emitters.size();
    }
}
BENCHMARK(LookupUnorderedMap);

class SpinLockModel {
public:
    void Shared() { lock.LockShared(); }
    void UnlockShared() { lock.UnlockShared(); }
    void Exclusive() { lock.LockExclusive(); }
    void UnlockExclusive() { lock.UnlockExclusive(); }

private:
    SonraSpinLock lock;
};

class RwLockModel {
public:
    RwLockModel() { pthread_rwlock_init(&lock, nullptr); }
    ~RwLockModel() { pthread_rwlock_destroy(&lock); }
    void Shared() { pthread_rwlock_rdlock(&lock); }
    void UnlockShared() { pthread_rwlock_unlock(&lock); }
    void Exclusive() { pthread_rwlock_wrlock(&lock); }
    void UnlockExclusive() { pthread_rwlock_unlock(&lock); }

private:
    pthread_rwlock_t lock;
};

// Readers look through a small table under the lock and work a little outside it, as the
// handle operations do; the writer takes the lock WriterRounds times a millisecond apart.
template <class Lock>
void LockContention(benchmark::State& state) {
    const int readers = int(state.range(0));
    Lock lock;
    int table[TableValues] = {};
    int64_t reads = 0;
    double waitSeconds = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<int64_t> counted{0};
        std::vector<std::thread> threads;
        for (int r = 0; r < readers; ++r) {
            threads.emplace_back([&] {
                int64_t n = 0;
                while (!stop.load(std::memory_order_relaxed)) {
                    lock.Shared();
                    int sum = 0;
                    for (int value : table) sum += value;
                    benchmark::DoNotOptimize(sum);
                    lock.UnlockShared();
                    for (int i = 0; i < OutsideWork; ++i) benchmark::DoNotOptimize(i);
                    ++n;
                }
                counted += n;
            });
        }
        for (int round = 0; round < WriterRounds; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto asked = std::chrono::steady_clock::now();
            lock.Exclusive();
            waitSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
            ++table[round % TableValues];
            lock.UnlockExclusive();
        }
        stop = true;
        for (std::thread& thread : threads) thread.join();
        reads += counted;
    }
    state.counters["reads_per_s"] = benchmark::Counter(double(reads), benchmark::Counter::kIsRate);
    state.counters["writer_wait_us"] =
        waitSeconds * 1e6 / double(state.iterations() * WriterRounds);
}
BENCHMARK_TEMPLATE(LockContention, SpinLockModel)
    ->Name("SonraSpinLock")
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LockContention, RwLockModel)
    ->Name("pthread_rwlock")
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
