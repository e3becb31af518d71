// One logic step of a level with 1,000 volume triggers, 1,000 crossing triggers and 200
// checkpoints while the player walks through them: the time and the heap allocations per step.
// None are expected: each object's script hooks keep a record of the last events fired, which
// grows once in the object's life; the set-up fills those records first.
#include "bench/HeapCounter.h"
#include "tests/game/objects/TriggerFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int VolumeCount = 1000;
constexpr int CrossingCount = 1000;
constexpr int CheckpointCount = 200;
// The objects stand in rows along x, one every Spacing units; the player walks the rows
// back and forth at a run.
constexpr float Spacing = 3.0f;
constexpr float StepLength = 0.25f;
constexpr float WalkLength = 300.0f;
constexpr int WarmSteps = 2400;
// An event none of these objects has a handler for.
constexpr int32_t UnusedEvent = int32_t(EntityScriptHooks::EventCount) - 1;

struct TriggerLevel : TriggerWorld {
    float x = 0.0f;
    float direction = 1.0f;

    TriggerLevel() {
        for (int i = 0; i < VolumeCount; ++i)
            Volume({2, 2, 2}, {float(i % 100) * Spacing, float(i / 100) * 0.1f, 0});
        for (int i = 0; i < CrossingCount; ++i)
            Crossing({0.5f, 4, 4}, {float(i % 100) * Spacing + 1.5f, 0, float(i / 100) * 0.1f});
        for (int i = 0; i < CheckpointCount; ++i)
            Load<Checkpoint>({}, {float(i % 100) * Spacing, 0, float(i / 100)}, {}, {2, 2, 2});
        for (auto& object : owned) {
            static_cast<WorldObject*>(object.get())->SetEnabled(true);
            EntityScriptHooks* hooks = HooksOf(object.get());
            for (size_t i = 0; i < EntityScriptHooks::RecordLimit; ++i) hooks->Fire(UnusedEvent);
        }
    }
    static EntityScriptHooks* HooksOf(Entity* object) {
        if (auto* trigger = dynamic_cast<Trigger*>(object)) return trigger->GetHooks();
        return static_cast<Checkpoint*>(object)->GetHooks();
    }
    void Walk() {
        x += direction * StepLength;
        if (x > WalkLength || x < 0.0f) direction = -direction;
        Step({x, 0, 0});
    }
};

void TriggerLevelStep(benchmark::State& state) {
    TriggerLevel level;
    for (int i = 0; i < WarmSteps; ++i) level.Walk();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        level.Walk();
        allocations += heapAllocations.load() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TriggerLevelStep)->Unit(benchmark::kMicrosecond);

} // namespace
