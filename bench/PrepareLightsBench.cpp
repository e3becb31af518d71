// Preparing the renderer's light arrays, as every submitted item does: when the frame's eight
// lights match the last frame's (nothing is written, the versions stay) and when each of them
// moved (every value is written). The already-prepared case is the cost of every later item of
// the frame. Reports the light-array version steps per preparation.
#include "render/driver/LightArrays.h"
#include "scene/graph/LightDescription.h"

#include <benchmark/benchmark.h>

static LightDescription MakeLight(int index, float offset) {
    LightDescription light;
    light.type = index % 2 == 0 ? DirectionalLightType : 0;
    const float x = static_cast<float>(index) + offset;
    light.position = {x, 1.0f, 2.0f};
    light.direction = {0.0f, -1.0f, x};
    light.diffuse = {0.5f + offset, 0.5f, 0.5f};
    light.attenuation = {1.0f, 0.1f * x, 0.0f};
    return light;
}

static void AddFrame(LightArrays& lights, float offset) {
    lights.Reset();
    for (int i = 0; i < MaxLights; ++i) lights.Add(MakeLight(i, offset));
}

static void ReportVersions(benchmark::State& state, const LightArrays& lights, uint32_t before) {
    const uint32_t steps = lights.directional.version + lights.point.version - before;
    state.counters["version_steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

static void PrepareLightsUnchanged(benchmark::State& state) {
    LightArrays lights;
    AddFrame(lights, 0.0f);
    lights.Prepare();
    const uint32_t before = lights.directional.version + lights.point.version;
    for (auto _ : state) {
        AddFrame(lights, 0.0f);
        lights.Prepare();
        benchmark::DoNotOptimize(lights.point.version);
    }
    ReportVersions(state, lights, before);
}
BENCHMARK(PrepareLightsUnchanged);

static void PrepareLightsChanged(benchmark::State& state) {
    LightArrays lights;
    const uint32_t before = lights.directional.version + lights.point.version;
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset == 0.0f ? 1.0f : 0.0f;
        AddFrame(lights, offset);
        lights.Prepare();
        benchmark::DoNotOptimize(lights.point.version);
    }
    ReportVersions(state, lights, before);
}
BENCHMARK(PrepareLightsChanged);

static void PrepareLightsAlreadyPrepared(benchmark::State& state) {
    LightArrays lights;
    AddFrame(lights, 0.0f);
    lights.Prepare();
    for (auto _ : state) {
        lights.Prepare();
        benchmark::DoNotOptimize(lights.IsPrepared());
    }
}
BENCHMARK(PrepareLightsAlreadyPrepared);
