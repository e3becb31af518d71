// Flushing a render state through the GPU state cache on Mesa: when nothing changed since the
// last flush, and when every switch and value changed. Reports OpenGL calls per flush.
#include "host/native/EglSurface.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"

#include <benchmark/benchmark.h>

static EglSurface& Surface() {
    static EglSurface surface(16, 16);
    return surface;
}

static bool Start(benchmark::State& state) {
    if (!Surface().IsValid()) {
        state.SkipWithError(Surface().Error().c_str());
        return false;
    }
    GpuStateCache::Init(8);
    return true;
}

static void ReportCalls(benchmark::State& state, uint32_t calls) {
    state.counters["gl_calls_per_flush"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

static void FlushUnchanged(benchmark::State& state) {
    if (!Start(state)) return;
    RenderState block;
    block.Apply();
    GpuStateCache::Flush();
    GLApi::ResetCounts();
    for (auto _ : state) {
        block.Apply();
        GpuStateCache::Flush();
    }
    ReportCalls(state, GLApi::TotalCount());
}
BENCHMARK(FlushUnchanged);

// Two blocks with every test on in both and every value different: each flush sends the depth
// function, cull face, blend factors, stencil function and both stencil operations.
static void FlushAllChanged(benchmark::State& state) {
    if (!Start(state)) return;
    RenderState a;
    RenderState b;
    for (RenderState* s : {&a, &b}) {
        s->SetFlag(RenderState::Blending, true);
        s->SetFlag(RenderState::Stencil, true);
    }
    a.depthFunc = 1;
    a.cullFace = 1;
    a.srcColor = a.srcAlpha = 6;
    a.dstColor = a.dstAlpha = 7;
    a.stencilFunc = 6;
    a.stencilRef = 2;
    a.frontPass = a.backPass = 2;
    bool flip = false;
    GLApi::ResetCounts();
    for (auto _ : state) {
        (flip ? b : a).Apply();
        GpuStateCache::Flush();
        flip = !flip;
    }
    ReportCalls(state, GLApi::TotalCount());
}
BENCHMARK(FlushAllChanged);

// Every switch (depth test, depth writing, culling, blending, stencil) toggled each flush.
static void FlushSwitchesToggled(benchmark::State& state) {
    if (!Start(state)) return;
    RenderState on;
    on.SetFlag(RenderState::Blending, true);
    on.SetFlag(RenderState::Stencil, true);
    RenderState off;
    off.flags = 0;
    bool flip = false;
    GLApi::ResetCounts();
    for (auto _ : state) {
        (flip ? off : on).Apply();
        GpuStateCache::Flush();
        flip = !flip;
    }
    ReportCalls(state, GLApi::TotalCount());
}
BENCHMARK(FlushSwitchesToggled);
