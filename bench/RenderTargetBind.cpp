// Binding a render target on Mesa: the same target again within a frame (no bind, no clear),
// and forced, which clears each time. Reports OpenGL calls per bind after the first.
#include "host/native/EglSurface.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/RenderTarget.h"

#include <benchmark/benchmark.h>

#include <memory>

static EglSurface& Surface() {
    static EglSurface surface(16, 16);
    return surface;
}

static void BindAndClear(benchmark::State& state, bool force) {
    if (!Surface().IsValid()) {
        state.SkipWithError(Surface().Error().c_str());
        return;
    }
    GLES2Renderer renderer;
    renderer.Init();
    renderer.SetViewport({0, 0, 256, 256});
    RenderTarget target(&renderer);
    target.Create(PooledString("bench"), "T8888 D16", {256, 256});
    renderer.BeginFrame();
    target.BindAndClear(false);
    GLApi::ResetCounts();
    for (auto _ : state) benchmark::DoNotOptimize(target.BindAndClear(force));
    state.counters["gl_calls_per_bind"] = benchmark::Counter(
        static_cast<double>(GLApi::TotalCount()), benchmark::Counter::kAvgIterations);
    glFinish();
    renderer.EndFrame();
}

static void BindAndClearSameTargetInFrame(benchmark::State& state) {
    BindAndClear(state, false);
}
BENCHMARK(BindAndClearSameTargetInFrame);

static void BindAndClearForced(benchmark::State& state) {
    BindAndClear(state, true);
}
BENCHMARK(BindAndClearForced);
