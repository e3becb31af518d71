// Making level objects through the World's factory, and objects joining the World's update
// list: the plain linear search of the list against the list with its membership set.
#include "game/objects/BuiltinObjectClasses.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectClassTable.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int ObjectsMade = 10000;
constexpr int ObjectsJoining = 5000;

// On: removed when present, then appended; off: the first entry removed.
void SetInListLinear(std::vector<WorldObject*>& list, WorldObject* object, bool on) {
    if (object == nullptr) return;
    auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end()) list.erase(it);
    if (on) list.push_back(object);
}

void CreateObjectsOfEveryName(benchmark::State& state) {
    RegisterBuiltinObjectClasses();
    World world;
    World::RegisterBuiltinTypeIndices();
    std::deque<PooledString> names;
    std::vector<LevelTypeDesc> types(ObjectClassTable::Instance().Size());
    for (size_t i = 0; i < types.size(); ++i) {
        names.push_back(ObjectClassTable::Instance().Rows()[i].name);
        types[i].name = &names.back();
    }
    std::vector<std::unique_ptr<Entity>> objects(ObjectsMade);
    for (auto _ : state) {
        for (int i = 0; i < ObjectsMade; ++i)
            objects[size_t(i)].reset(world.CreateObject(&types[size_t(i) % types.size()]));
        benchmark::DoNotOptimize(objects.data());
        state.PauseTiming();
        for (auto& object : objects) object.reset();
        world.mapIcons.clear();
        world.campsites.clear();
        world.lostRoomDoors.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ObjectsMade);
}
BENCHMARK(CreateObjectsOfEveryName)->Unit(benchmark::kMicrosecond);

// Objects that are not in the list join it; with rejoin set they all join a second time, each
// moving to the end.
void JoinLinear(benchmark::State& state) {
    bool rejoin = state.range(0) != 0;
    std::vector<WorldObject> objects(ObjectsJoining);
    std::vector<WorldObject*> list;
    for (auto _ : state) {
        list.clear();
        for (WorldObject& object : objects) SetInListLinear(list, &object, true);
        if (rejoin)
            for (WorldObject& object : objects) SetInListLinear(list, &object, true);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * ObjectsJoining * (rejoin ? 2 : 1));
}
BENCHMARK(JoinLinear)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void JoinObjectList(benchmark::State& state) {
    bool rejoin = state.range(0) != 0;
    std::vector<WorldObject> objects(ObjectsJoining);
    ObjectList list;
    for (auto _ : state) {
        list.clear();
        for (WorldObject& object : objects) list.Set(&object, true);
        if (rejoin)
            for (WorldObject& object : objects) list.Set(&object, true);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * ObjectsJoining * (rejoin ? 2 : 1));
}
BENCHMARK(JoinObjectList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
