// GroupManager::Update per logic step: 20, 100 and 500 convoy groups of three travelling as
// numbers far from the player, and 5 groups whose riders and vehicles are in the world.
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/FogManager.h"
#include "game/objects/LevelDef.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t MembersPerGroup = 3;
constexpr size_t RoutePoints = 50;
constexpr float PointSpacing = 1000.0f;

struct Route {
    std::vector<Vec3> points;
    std::vector<float> widths;
    std::vector<int32_t> speeds;
};

// A long straight road at height y: a group needs many thousands of steps to reach its end.
Route Road(float y) {
    Route route;
    for (size_t i = 0; i < RoutePoints; ++i) {
        route.points.push_back({PointSpacing * float(i), y, 0.0f});
        route.widths.push_back(6.0f);
        route.speeds.push_back(i % 7 == 3 ? 6 : 0);
    }
    return route;
}

void AddGroups(GroupManager& groups, size_t count, const NPCDef* rider, const VehicleDef* horse) {
    while (groups.GroupCount() < count) {
        const Route route = Road(100.0f * float(groups.GroupCount()));
        for (int32_t a = 0; a < MembersPerGroup; ++a)
            groups.AddMember(route.points, route.widths, route.speeds, rider, horse, a, 0, nullptr);
    }
}

void BM_UpdateAsNumbers(benchmark::State& state) {
    const size_t count = size_t(state.range(0));
    GroupManager groups;
    VehicleDef horse;
    AddGroups(groups, count, nullptr, &horse);
    for (auto _ : state) {
        groups.Update();
        if (groups.GroupCount() < count) {
            state.PauseTiming();
            AddGroups(groups, count, nullptr, &horse);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BM_UpdateAsNumbers)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The whole level lies within the minimap range, so the groups stay spawned; their riders do
// not drive (no world step), so they stay at the start of their routes.
void BM_UpdateSpawned(benchmark::State& state) {
    constexpr size_t Spawned = 5;
    ProcTaxiDestination::ClearRegistry();
    {
        PathLevel level;
        World& world = level.scene;
        world.Init();
        EntityRecordDesc record;
        record.id = 1;
        record.properties = {Property(level.S("MiniMap_MaxArea"), 0, {FloatValue(1e6f)})};
        level.Install();
        level.ReadNew<LevelDef>(record)->LoadProperties();
        world.SetPlayer(level.AddNew<PolyLine>(2));
        NPCDef rider;
        VehicleDef horse;
        GroupManager& groups = *world.GetGroupManager();
        AddGroups(groups, Spawned, &rider, &horse);
        groups.Update();
        for (auto _ : state) groups.Update();
        state.counters["spawned"] = double(groups.GroupCount() > 0 && groups.GetGroup(0)->spawned);
        world.SetPlayer(nullptr);
    }
    FogManager::DestroyInstance();
}
BENCHMARK(BM_UpdateSpawned)->Unit(benchmark::kMicrosecond);

} // namespace
