// A crowded town: a ground mesh of about 10,000 triangles with three parallel streets, each lined
// on both sides by buildings (static boxes the size of the town's saloon and stores) with
// troughs and hitching posts along the boardwalks, and 500 NPCs wandering around homes spread
// along the streets. One iteration is one step of the whole crowd (goal, move action, capsule
// move with its ground probes and blocked-move report), almost all of it collision queries; the
// counters give the share of the crowd that has left home and the town's static boxes; items
// are NPC steps.
#include "bench/MeshWorld.h"
#include "bench/WanderingCrowd.h"
#include "engine/core/Random.h"
#include "scene/collision/CollisionBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using move_fixture::MoveMachine;

constexpr int CrowdSize = 500;
constexpr uint32_t Cells = 71; // 2 x 71 x 71 = 10,082 triangles
constexpr float CellSize = 2.0f;
constexpr float Extent = Cells * CellSize;
constexpr int Streets = 3;
constexpr float StreetWidth = 14.0f;
constexpr float BuildingWidth = 8.0f; // along the street
constexpr float BuildingDepth = 8.0f;
constexpr float BuildingHeight = 6.0f;
constexpr float BuildingGap = 3.0f;
constexpr float PropEvery = 5.5f;
constexpr float PatrolRadius = 6.0f;

// Gentle ground: a town on a slight swell.
CollisionWriter Ground() {
    CollisionWriter writer;
    writer.AddGrid({0, 0, 0}, Cells, Cells, CellSize, 0x1, [](uint32_t c, uint32_t r) {
        return 0.6f * std::sin(float(c) * 0.05f) * std::cos(float(r) * 0.04f);
    });
    return writer;
}

float StreetY(int street) {
    return Extent * (float(street) + 1.0f) / float(Streets + 1);
}

// The town: ground, buildings and props in one collision world.
struct Town {
    Town() : level(Ground(), "town") {
        for (int s = 0; s < Streets; ++s) {
            const float y = StreetY(s);
            for (int side = -1; side <= 1; side += 2) {
                const float front = y + float(side) * StreetWidth * 0.5f;
                const float centreY = front + float(side) * BuildingDepth * 0.5f;
                for (float x = 4.0f; x + BuildingWidth < Extent - 4.0f;
                     x += BuildingWidth + BuildingGap)
                    Add({x + BuildingWidth * 0.5f, centreY, BuildingHeight * 0.5f},
                        {BuildingWidth, BuildingDepth, BuildingHeight});
                // Troughs and posts a step out from the fronts.
                const float propY = front - float(side) * 1.0f;
                for (float x = 6.0f; x < Extent - 6.0f; x += PropEvery)
                    Add({x, propY, 0.5f},
                        int(x) % 2 ? Vec3{2.0f, 0.6f, 0.8f} : Vec3{0.3f, 0.3f, 1.2f});
            }
        }
        level.world.RebuildTree();
    }
    void Add(const Vec3& centre, const Vec3& size) {
        props.push_back(
            std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x1, centre, Quat{}, size));
        level.world.AddObject(props.back().get());
    }
    MeshWorld level;
    std::vector<std::unique_ptr<CollisionBody>> props;
};

// Home i: along street i % Streets, spread over its length.
Vec3 Home(int i) {
    const float u = std::fmod(float(i) * 0.618034f, 1.0f);
    const float across = std::fmod(float(i) * 0.414214f, 1.0f) - 0.5f;
    return {(u * 0.9f + 0.05f) * Extent, StreetY(i % Streets) + across * (StreetWidth - 4.0f),
            2.0f};
}

void BM_StreetCrowdStep(benchmark::State& state) {
    Town town;
    MoveMachine machine;
    RandomSeed(7);
    WanderingCrowd crowd(machine, CrowdSize, Home, PatrolRadius);
    for (auto _ : state) crowd.Step(0.1f);
    state.counters["away_share"] = crowd.AwayShare();
    state.counters["static_boxes"] = double(town.props.size());
    state.SetItemsProcessed(state.iterations() * CrowdSize);
}
BENCHMARK(BM_StreetCrowdStep)->Unit(benchmark::kMillisecond);

} // namespace
