// The debug drawer on Mesa with the game's "_default3d.xml": how many vertices it appends per
// microsecond (lines, and disc triangles), and what drawing 10,000 lines costs in flushes and
// time, each flush being one draw of a batch of at most 4,999 vertices.
#include "bench/BenchFolder.h"
#include "bench/BenchSystem.h"
#include "host/native/EglSurface.h"
#include "render/driver/DebugDrawer.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 64;
constexpr int LinesPerRound = 2000; // stays below one batch: no flush while timed
constexpr int DiscPoints = 64;
constexpr int LinesPerFrame = 10000;
constexpr double MicrosecondsPerSecond = 1e6;

// The System with its renderer over a folder holding the game's shader files; kept for the run,
// as the context is.
struct World {
    World() {
        if (!surface.IsValid()) return;
        CopyGameShaders(folder.path);
        renderer = StartBenchSystem(folder.path, "DebugDrawerBench", Side);
        if (!renderer) return;
        drawer.Init();
        if (!drawer.IsInitialized() || drawer.GetMaterial().GetPassCount() == 0) renderer = nullptr;
    }
    EglSurface surface{Side, Side};
    BenchFolder folder;
    GLES2Renderer* renderer = nullptr;
    DebugDrawer drawer;
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

void VerticesPerMicrosecond(benchmark::State& state, uint64_t vertices) {
    state.counters["vertices_per_us"] =
        benchmark::Counter(double(vertices) / MicrosecondsPerSecond, benchmark::Counter::kIsRate);
}

// Appending only: each round's lines are drawn with the timer paused.
void BM_AppendLines(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    DebugDrawer& drawer = world.drawer;
    uint64_t vertices = 0;
    for (auto _ : state) {
        for (int i = 0; i < LinesPerRound; ++i) {
            const float t = float(i) / float(LinesPerRound) - 0.5f;
            drawer.AddLine(Vec3{t, -0.5f, 0}, Vec3{t, 0.5f, 0}, 0xFF00FF00u);
        }
        vertices += drawer.LineVertexCount();
        state.PauseTiming();
        drawer.Flush();
        state.ResumeTiming();
    }
    VerticesPerMicrosecond(state, vertices);
}
BENCHMARK(BM_AppendLines);

void BM_AppendDiscs(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    DebugDrawer& drawer = world.drawer;
    DebugVertex centre;
    centre.color = 0xFF0000FFu;
    uint64_t vertices = 0;
    for (auto _ : state) {
        // 20 discs of 64 triangles: 3,840 vertices, one batch.
        for (int i = 0; i < 20; ++i) drawer.AddDisc(centre, 0.5f, DiscPoints);
        vertices += drawer.TriangleVertexCount();
        state.PauseTiming();
        drawer.Flush();
        state.ResumeTiming();
    }
    VerticesPerMicrosecond(state, vertices);
}
BENCHMARK(BM_AppendDiscs);

// A frame of 10,000 lines: appended, flushed whenever a batch fills, drawn and finished.
void BM_TenThousandLines(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    DebugDrawer& drawer = world.drawer;
    GLES2Renderer& renderer = *world.renderer;
    uint64_t draws = 0, frames = 0;
    for (auto _ : state) {
        renderer.BeginFrame();
        GLApi::ResetCounts();
        for (int i = 0; i < LinesPerFrame; ++i) {
            const float t = float(i % 100) / 100.0f - 0.5f;
            drawer.AddLine(Vec3{t, -0.5f, 0}, Vec3{-t, 0.5f, 0}, 0xFFFF0000u);
        }
        drawer.Flush();
        draws += GLApi::Count(GLApi::kDrawElements);
        renderer.EndFrame();
        glFinish();
        ++frames;
    }
    state.counters["flushes_per_10000_lines"] = double(draws) / double(frames);
    state.counters["lines_per_us"] = benchmark::Counter(
        double(frames) * LinesPerFrame / MicrosecondsPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandLines);

} // namespace
