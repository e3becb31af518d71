// Characters walking on the generated 100,000-triangle terrain of the collision benchmarks: the
// time of one 40 ms logic step for 50 and 200 walkers, with the share spent in the ground and
// obstacle probes, and the worst case of the push-out search (all 30 tries blocked).
#include "bench/CollisionTerrain.h"
#include "bench/GridMeshWorld.h"
#include "engine/core/MemoryStream.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/game/characters/ActorGroundWalker.h"
#include "tools/lib/CollisionWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using ground_fixture::GroundWalker;

// Walkers cover this much ground per 40 ms step (2.5 units per second).
constexpr float StepLength = 0.1f;
// Every this many steps a walker turns.
constexpr int TurnEvery = 50;
// A block far larger than the push-out search reaches (about 125 units over 30 tries).
constexpr float PrisonSize = 300.0f;

// The terrain's mesh in a collision world of its own.
struct TerrainWorld : GridMeshWorld {
    TerrainWorld() : GridMeshWorld(terrain::Cells, terrain::CellSize, terrain::Height) {}
};

// Heading i of eight.
Vec3 Heading(int i) {
    const float a = float(i % 8) * 0.7853982f;
    return {StepLength * std::cos(a), StepLength * std::sin(a), 0.0f};
}

void BM_WalkersOnTerrain(benchmark::State& state) {
    TerrainWorld level;
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<GroundWalker>> walkers;
    for (int i = 0; i < count; ++i) {
        walkers.push_back(std::make_unique<GroundWalker>());
        GroundWalker& w = *walkers.back();
        w.Place(terrain::Probe(i * 7 + 3, 0.0f));
        w.PlaceOnGround(w.Position());
        w.Place(w.Position());
        w.walk = Heading(i);
    }
    double probeSeconds = 0.0;
    int64_t step = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            GroundWalker& w = *walkers[i];
            if (step % TurnEvery == 0) w.walk = Heading(int(i) + int(step / TurnEvery));
            w.BeginStep();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(w.Probe());
            probeSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            w.FinishStep();
        }
        ++step;
    }
    const double steps = double(state.iterations());
    state.counters["probe_ms_per_step"] = probeSeconds * 1000.0 / steps;
    state.counters["walkers"] = double(count);
}
BENCHMARK(BM_WalkersOnTerrain)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// A walker inside a block too large to leave: every try of the push-out search is blocked.
void BM_FindFreePositionWorstCase(benchmark::State& state) {
    TerrainWorld level;
    const Vec3 centre = terrain::Probe(11, 0.0f);
    CollisionBody prison(CollisionBody::KindBox, 0x1, centre, Quat{},
                         Vec3{PrisonSize, PrisonSize, PrisonSize});
    prison.isStatic = false;
    GroundWalker w;
    w.Place(centre);
    w.PlaceOnGround(centre);
    // Off the prison's centre, so that the push-out has a direction.
    const Vec3 start{centre.x + 10.0f, centre.y + 5.0f, w.Position().z};
    w.Place(start);
    level.world.AddObject(&prison);
    bool found = false;
    for (auto _ : state) {
        Vec3 p = start;
        if (!w.TestMove(p, Quat{}, true)) found = w.FindFreePosition(start, p, Quat{}) || found;
        benchmark::DoNotOptimize(p);
    }
    level.world.RemoveObject(&prison);
    state.counters["escaped"] = found ? 1.0 : 0.0;
}
BENCHMARK(BM_FindFreePositionWorstCase)->Unit(benchmark::kMicrosecond);

} // namespace
