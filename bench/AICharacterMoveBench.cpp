// NPCs wandering around their homes on a 10,000-triangle mesh: the time of one 40 ms step of
// their locomotion (goal, move action and capsule move with its blocked-move report) for 100 and
// 500 NPCs, and the line-of-sight probe of a chase.
#include "bench/MeshWorld.h"
#include "bench/WanderingCrowd.h"
#include "engine/core/Random.h"
#include "tests/game/ai/AICharacterMoveNpc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using move_fixture::MoveMachine;
using move_fixture::MoveNpc;

constexpr uint32_t Cells = 71; // 2 x 71 x 71 = 10,082 triangles
constexpr float CellSize = 2.0f;
constexpr float Extent = Cells * CellSize;
constexpr float PatrolRadius = 6.0f;

// A gently rolling mesh.
CollisionWriter Hills() {
    CollisionWriter writer;
    writer.AddGrid({0, 0, 0}, Cells, Cells, CellSize, 0x1, [](uint32_t c, uint32_t r) {
        return 1.5f * std::sin(float(c) * 0.2f) * std::cos(float(r) * 0.15f);
    });
    return writer;
}

// Home i of a deterministic spread over the mesh, clear of its edges.
Vec3 Home(int i) {
    const float u = std::fmod(float(i) * 0.618034f, 1.0f),
                v = std::fmod(float(i) * 0.414214f, 1.0f);
    return {(u * 0.8f + 0.1f) * Extent, (v * 0.8f + 0.1f) * Extent, 2.0f};
}

void BM_WanderingNpcs(benchmark::State& state) {
    MeshWorld level(Hills(), "hills");
    MoveMachine machine;
    RandomSeed(3);
    WanderingCrowd crowd(machine, int(state.range(0)), Home, PatrolRadius);
    for (auto _ : state) crowd.Step(0.1f);
    state.counters["away_share"] = crowd.AwayShare();
    // One iteration is one step of the whole crowd; items are NPC steps.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WanderingNpcs)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ChaseSightProbe(benchmark::State& state) {
    MeshWorld level(Hills(), "hills");
    MoveMachine machine;
    RandomSeed(5);
    MoveNpc npc{machine};
    MoveNpc target{machine};
    npc.Place(Home(1));
    target.Place(Home(2));
    npc.target = &target;
    npc.targetPosition = target.Position();
    npc.goalKind = AICharacter::GoalTarget;
    npc.own.detectionRange = 200.0f;
    for (auto _ : state) {
        npc.lineOfSightMs = 0;
        npc.UpdateGoal();
        benchmark::DoNotOptimize(npc.targetVisible);
    }
    npc.target = nullptr;
}
BENCHMARK(BM_ChaseSightProbe);

} // namespace
