// Ribbon trails: one step of 32 full trails (160 points each), one smoothed add (30 sub-pairs),
// and a frame of 32 strip draws, alone and on Mesa's llvmpipe (each strip its own draw call).
#include "bench/BenchFolder.h"
#include "bench/BenchSystem.h"
#include "fx/effects/TrailDef.h"
#include "fx/effects/TrailManager.h"
#include "game/objects/MaterialDef.h"
#include "host/native/EglSurface.h"
#include "render/driver/RenderStateBase.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Side = 256;
constexpr int PairsPerTrail = Trail::MaxPoints / 2;

// A definition that never shortens nor decays, so that the trails stay full and lit.
void MakeSteady(TrailDef& def) {
    def.color1 = 0xFFA028;
    def.color2 = 0xFF3C00;
    def.headFadeLength = def.tailFadeLength = 2.0f;
}

// Every slot taken and filled with 80 pairs along a curve of its own.
void FillAll(TrailManager& trails, const TrailDef& def) {
    for (int t = 0; t < TrailManager::SlotCount; ++t) {
        Trail* trail = trails.AcquireTrail();
        trail->Init(&def);
        for (int p = 0; p < PairsPerTrail; ++p) {
            const float x = float(p) * 0.25f - 10.0f, y = float(t) * 0.5f - 8.0f;
            const float z = std::sin(float(p) * 0.1f);
            trail->AddPointPair(TrailPoint(x, y, z), TrailPoint(x, y + 0.3f, z));
        }
    }
}

void BM_TrailStep(benchmark::State& state) {
    TrailDef def;
    MakeSteady(def);
    TrailManager trails;
    FillAll(trails, def);
    for (auto _ : state) trails.Update(40);
    state.counters["points"] = double(TrailManager::SlotCount * Trail::MaxPoints);
}
BENCHMARK(BM_TrailStep)->Unit(benchmark::kMicrosecond);

void BM_TrailSmoothedAdd(benchmark::State& state) {
    TrailDef def;
    MakeSteady(def);
    Trail trail;
    int64_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        trail.Clear();
        trail.Init(&def);
        trail.AddPointPair(TrailPoint(0, 0, 0), TrailPoint(0, 1, 0));
        state.ResumeTiming();
        trail.AddPointPairSmoothed(TrailPoint(2, 0, 0), TrailPoint(2, 1, 0));
        pairs += trail.GetPointCount() / 2 - 1;
    }
    state.counters["pairs_kept"] = double(pairs) / double(state.iterations());
}
BENCHMARK(BM_TrailSmoothedAdd)->Unit(benchmark::kMicrosecond);

BenchGlSystem& TheGlSystem() {
    static auto* system = new BenchGlSystem("TrailBench", Side);
    return *system;
}

// The vertex-coloured default technique, drawn from both sides.
bool MakeRibbonMaterial(Material& material) {
    material.SetTechniqueByName(PooledString("_default3d.xml"));
    if (material.GetPassCount() == 0) return false;
    material.GetRenderState(0)->SetFlag(RenderStateBase::Culling, false);
    material.passSamplers[0].clear();
    return true;
}

void BM_TrailFrame(benchmark::State& state) {
    const bool onMesa = state.range(0) != 0;
    BenchGlSystem* gl = onMesa ? &TheGlSystem() : nullptr;
    if (onMesa && !gl->renderer) return state.SkipWithError("no renderer on an EGL surface");
    MaterialDef material;
    TrailDef def;
    MakeSteady(def);
    if (onMesa) {
        if (!MakeRibbonMaterial(material.GetMaterial())) return state.SkipWithError("no technique");
        def.materialDef = &material;
    }
    TrailManager trails;
    FillAll(trails, def);
    trails.Update(40);
    uint64_t draws = 0;
    for (auto _ : state) {
        if (onMesa) {
            gl->renderer->BeginFrame(); // counts from 0
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        trails.Render();
        if (onMesa) {
            draws += gl->renderer->GetDrawCallCount();
            gl->renderer->EndFrame();
            glFinish();
        }
    }
    if (onMesa) state.counters["draws_per_frame"] = double(draws) / double(state.iterations());
}
BENCHMARK(BM_TrailFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
