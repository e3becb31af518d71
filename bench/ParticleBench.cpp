// The particle step with 0 to 5 forces at 6000 particles (and its heap allocations once warm),
// the manager's frame over 1, 10 and 50 emitters (alone, and drawn on Mesa), the distance sort
// against pdqsort, the fast square roots against std::sqrt and GLM, and reading 200 templates.
#include "bench/BenchFolder.h"
#include "bench/BenchSystem.h"
#include "bench/HeapCounter.h"
#include "engine/core/DataReader.h"
#include "engine/core/FastSqrt.h"
#include "engine/core/MemoryStream.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleManager.h"
#include "host/native/EglSurface.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tools/lib/LevelWriter.h"
#include "tools/lib/StreamWriter.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <glm/gtx/fast_square_root.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// A Scene shares this total among its emitters, and the two sort benchmarks use it as their list
// length.
constexpr int32_t Particles = ParticleManager::DefaultParticleCapacity;
// Template takes these from the front, so a forceCount above 5 would read past the end.
// BM_ParticleStep's range and BM_ReadTemplates both go up to exactly 5.
constexpr uint8_t ForceLetters[] = {'g', 'w', 'f', 'm', 'b'};

// The level strings the templates name: the pool, the technique and the blend of the frames
// drawn on Mesa.
constexpr int32_t TechniqueString = 1, BlendString = 2;
// Read puts this name at index 1 of its string table, which is the index TechniqueString holds.
// The table and the two constants must change together.
constexpr const char* DrawTechnique = "_default3d.xml";

// One emitter of long-lived particles with the first forceCount forces.
ParticleTemplateDesc Template(int forceCount, uint32_t count, bool drawn = false) {
    ParticleEmitterDesc emitter;
    emitter.keys.resize(1);
    if (drawn) {
        // The game's vertex-colour technique, added.
        emitter.technique.values.resize(1);
        emitter.technique.values[0].second = TechniqueString;
        emitter.passes.resize(1);
        emitter.passes[0].blend.values.resize(1);
        emitter.passes[0].blend.values[0].second = BlendString;
    }
    // The count is per emitter, so callers divide the total before passing it in.
    emitter.shapeRecord.count = count;
    for (int f = 0; f < forceCount; ++f) {
        ParticleForceDesc force;
        force.letter = ForceLetters[f];
        emitter.forces.push_back(force);
    }
    ParticleTemplateDesc particle;
    particle.emitters = {emitter};
    return particle;
}

std::vector<uint8_t> Bytes(const ParticleTemplateDesc& particle) {
    StreamWriter out;
    WriteParticleTemplate(out, particle);
    return out.Data();
}

bool Read(ParticleEffectPool& pool, const std::vector<uint8_t>& bytes) {
    // Static, so the pooled strings are made on the first call only and BM_ReadTemplates does not
    // time making them again for each template.
    static const PooledString Names[] = {PooledString("Bench"), PooledString(DrawTechnique),
                                         PooledString("Additive")};
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("bench"));
    DataReader in(stream);
    in.SetStringTable(Names, std::size(Names));
    return pool.Load(in);
}

// A manager holding 6000 particles in `emitters` effects, the emitters done emitting.
struct Scene {
    // Declared first, so it is built before the pools and effects and destroyed after them, since
    // members go in reverse order.
    ParticleManager manager;
    std::vector<std::unique_ptr<ParticleEffectPool>> pools;
    std::vector<std::shared_ptr<ParticleEffect>> effects;

    Scene(int emitters, int forceCount, bool drawn = false) {
        // Whole division: 50 emitters get 120 particles each, 10 get 600. A count that does not
        // divide 6000 loses the remainder (7 emitters hold 5999), and zero would divide by zero.
        const auto perEmitter = static_cast<uint32_t>(Particles / emitters);
        for (int e = 0; e < emitters; ++e) {
            pools.push_back(std::make_unique<ParticleEffectPool>());
            Read(*pools.back(), Bytes(Template(forceCount, perEmitter, drawn)));
            effects.push_back(pools.back()->Spawn());
            ParticleEffect& effect = *effects.back();
            effect.active = 1;
            // Steps along x and cycles through seven values of y, so no two emitters share a
            // place: emitter 10 sits at (10, 3, 0).
            effect.SetPosition({float(e), float(e % 7), 0.0f});
            ParticleEmitter& emitter = *effect.GetEmitters()[0];
            emitter.emitFactor = 1.0f;
            // One whole window at once, then the shape is done.
            emitter.shape->Emit(1.0f, 1000);
            emitter.shape->finished = 1;
            // Nothing ends during a run.
            for (Particle* p : emitter.CurrentParticles())
                p->life = std::numeric_limits<int32_t>::max();
        }
    }
};

void BM_ParticleStep(benchmark::State& state) {
    Scene scene(1, static_cast<int>(state.range(0)));
    ParticleEffect& effect = *scene.effects[0];
    effect.UpdateBy(40); // warm: the second list grows once
    size_t allocations = 0;
    for (auto _ : state) {
        // Read on both sides of the step, so allocations made by the setup or the benchmark
        // library between steps are not counted.
        const size_t before = heapAllocations.load();
        effect.UpdateBy(40);
        allocations += heapAllocations.load() - before;
    }
    const double live = double(scene.manager.GetLiveCount());
    state.counters["particles"] = live;
    // The rate flag divides the particle steps by the time and the invert flag turns that over,
    // giving seconds per particle. 6000 particles over 1000 iterations in 0.3 s give 0.3 /
    // 6,000,000 = 5e-8, which the console prints as 50n.
    state.counters["ns_per_particle"] =
        benchmark::Counter(live * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ParticleStep)->DenseRange(0, 5);

void BM_ParticleFrame(benchmark::State& state) {
    // A camera 20 units back along y, turned to look at the emitters.
    RenderScene view;
    // 0.70710678 is both the sine and the cosine of 45 degrees, half the angle of a quarter turn,
    // as a unit quaternion needs.
    CameraNode camera(Vec3{3.0f, -20.0f, 0.0f}, Quat{0.70710678f, 0.0f, 0.0f, 0.70710678f});
    camera.Update();
    view.SetCamera(&camera);
    Scene scene(static_cast<int>(state.range(0)), 0);
    // No step runs between frames, so each iteration renders the same particles and the simulation
    // is not in the time.
    for (auto _ : state) scene.manager.Render();
    state.counters["particles"] = double(scene.manager.GetLiveCount());
    state.counters["quads"] = double(scene.manager.GetLastQuads().size());
    state.counters["batches"] = double(scene.manager.GetLastBatches().size());
}
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

constexpr int Side = 256; // the Mesa surface's width and height

BenchGlSystem& TheGlSystem() {
    // Made on first use and shared by the runs for all three emitter counts. It is never deleted,
    // so no GL teardown runs among the static destructors at exit.
    static auto* system = new BenchGlSystem("ParticleBench", Side);
    return *system;
}

// The same frame drawn through the renderer on Mesa's llvmpipe, finished each time.
void BM_ParticleFrameOnMesa(benchmark::State& state) {
    BenchGlSystem& gl = TheGlSystem();
    if (!gl.renderer) return state.SkipWithError("no renderer on an EGL surface");
    RenderScene view;
    CameraNode camera(Vec3{3.0f, -20.0f, 0.0f}, Quat{0.70710678f, 0.0f, 0.0f, 0.70710678f});
    camera.Update();
    view.SetCamera(&camera);
    Scene scene(static_cast<int>(state.range(0)), 0, true);
    uint64_t draws = 0;
    for (auto _ : state) {
        gl.renderer->BeginFrame();
        // Without the clear, the added colours would pile up from one frame to the next. Its cost
        // is part of the measured frame.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.manager.Render();
        draws += scene.manager.GetDrawCalls();
        gl.renderer->EndFrame();
        // Waits until the drawing is complete; otherwise the time could cover little more than
        // queueing the commands.
        glFinish();
    }
    state.counters["quads"] = double(scene.manager.GetLastQuads().size());
    state.counters["draws_per_frame"] = double(draws) / double(state.iterations());
}
BENCHMARK(BM_ParticleFrameOnMesa)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

std::vector<Particle*> DistanceList(std::vector<Particle>& storage) {
    // Sized before any address is taken, because a later resize could move the particles and leave
    // the list dangling. The caller keeps storage alive as long as the list.
    storage.resize(Particles);
    std::vector<Particle*> list;
    for (size_t i = 0; i < storage.size(); ++i) {
        // A repeatable scramble: 0, 919, 838, 757 and so on. The results are whole numbers below
        // 1000, so 6000 particles must contain many ties.
        storage[i].cameraDistanceSq = std::fmod(float(i) * 7919.0f, 1000.0f);
        list.push_back(&storage[i]);
    }
    return list;
}

// Farthest first. The comparison must stay strict: with >= two equal distances would each come
// before the other, which breaks the ordering both sorts require.
bool Farther(const Particle* a, const Particle* b) {
    return a->cameraDistanceSq > b->cameraDistanceSq;
}

void BM_SortStd(benchmark::State& state) {
    std::vector<Particle> storage;
    const std::vector<Particle*> shuffled = DistanceList(storage);
    for (auto _ : state) {
        // A fresh copy each time, or every iteration after the first would sort a sorted list. The
        // copy is timed, equally in both sort benchmarks.
        std::vector<Particle*> list = shuffled;
        std::sort(list.begin(), list.end(), Farther);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SortStd)->Unit(benchmark::kMicrosecond);

void BM_SortPdq(benchmark::State& state) {
    std::vector<Particle> storage;
    const std::vector<Particle*> shuffled = DistanceList(storage);
    for (auto _ : state) {
        std::vector<Particle*> list = shuffled;
        boost::sort::pdqsort(list.begin(), list.end(), Farther);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SortPdq)->Unit(benchmark::kMicrosecond);

// Inputs over several octaves, and the largest relative error of each root against the exact.
std::vector<float> RootInputs() {
    std::vector<float> inputs;
    // Starts at 1 because an input of zero would make the relative error divide by zero. The
    // inputs run from 0.37 to about 1515.
    for (int i = 1; i <= 4096; ++i) inputs.push_back(float(i) * 0.37f);
    return inputs;
}

// Root is a template parameter so that each lambda can be inlined; a function pointer could add a
// call to each root. The reciprocal flag must match the root: for x = 4 it chooses between 0.5 and
// 2 as the exact value.
template <class Root>
void RunRoot(benchmark::State& state, Root root, bool reciprocal) {
    const std::vector<float> inputs = RootInputs();
    double worst = 0.0;
    for (float x : inputs) {
        const double exact = reciprocal ? 1.0 / std::sqrt(double(x)) : std::sqrt(double(x));
        // Measured in double and outside the timed loop, so the check adds neither float rounding
        // of its own nor time.
        worst = std::max(worst, std::fabs(double(root(x)) - exact) / exact);
    }
    for (auto _ : state) {
        float sum = 0.0f;
        // Summing uses every result, so the compiler cannot drop the roots. The additions cost the
        // same for each root compared.
        for (float x : inputs) sum += root(x);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["max_rel_error"] = worst;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(inputs.size()));
}

void BM_FastSqrt(benchmark::State& state) {
    RunRoot(
        state, [](float x) { return FastSqrt(x); }, false);
}
void BM_StdSqrt(benchmark::State& state) {
    // The float argument selects the float overload, so this is not a double-precision root.
    RunRoot(
        state, [](float x) { return std::sqrt(x); }, false);
}
void BM_GlmFastSqrt(benchmark::State& state) {
    RunRoot(
        state, [](float x) { return glm::fastSqrt(x); }, false);
}
void BM_FastInvSqrt(benchmark::State& state) {
    RunRoot(
        state, [](float x) { return FastInvSqrt(x); }, true);
}
void BM_StdInvSqrt(benchmark::State& state) {
    RunRoot(
        state, [](float x) { return 1.0f / std::sqrt(x); }, true);
}
void BM_GlmFastInverseSqrt(benchmark::State& state) {
    RunRoot(
        state, [](float x) { return glm::fastInverseSqrt(x); }, true);
}
#if defined(__SSE__)
// The processor's reciprocal-square-root estimate, unrefined.
void BM_SseInvSqrt(benchmark::State& state) {
    // Works on the lowest lane only, one value per call like the other roots, so it does not show
    // what four lanes at once would give.
    RunRoot(
        state, [](float x) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))); }, true);
}
BENCHMARK(BM_SseInvSqrt);
#endif
BENCHMARK(BM_FastSqrt);
BENCHMARK(BM_StdSqrt);
BENCHMARK(BM_GlmFastSqrt);
BENCHMARK(BM_FastInvSqrt);
BENCHMARK(BM_StdInvSqrt);
BENCHMARK(BM_GlmFastInverseSqrt);

void BM_ReadTemplates(benchmark::State& state) {
    ParticleTemplateDesc particle = Template(5, 10);
    // Grows the one emitter to three equal copies, so a template carries 15 forces.
    particle.emitters.resize(3, particle.emitters[0]);
    const std::vector<uint8_t> bytes = Bytes(particle);
    constexpr int Templates = 200;
    for (auto _ : state) {
        for (int t = 0; t < Templates; ++t) {
            // A new pool for each template, so its construction and destruction are timed along
            // with the reading. The bytes were written once, before the loop.
            ParticleEffectPool pool;
            benchmark::DoNotOptimize(Read(pool, bytes));
        }
    }
    // Counts templates, so the items rate is templates per second while the reported time is for
    // all 200.
    state.SetItemsProcessed(int64_t(state.iterations()) * Templates);
}
BENCHMARK(BM_ReadTemplates)->Unit(benchmark::kMillisecond);

} // namespace
