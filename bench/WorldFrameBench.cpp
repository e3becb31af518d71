// The World's logic step and frame over 5,000 objects in its lists, against a plain walk of a
// vector calling the same virtual: what the World's own work costs per object.
#include "world/World.h"
#include "world/WorldObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int ObjectCount = 5000;

// An object whose update and draw do a little work the compiler cannot drop.
class BusyObject : public WorldObject {
public:
    void Update(uint32_t elapsedMs) override { ticks += elapsedMs; }
    void Draw() override { ++draws; }
    uint64_t ticks = 0;
    uint64_t draws = 0;
};

void PerObject(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}

void WorldLogicStep(benchmark::State& state) {
    World world;
    std::vector<BusyObject> objects(ObjectCount);
    for (BusyObject& object : objects) {
        object.SetEnabled(true);
        object.SetUpdating(true);
    }
    for (auto _ : state) world.Update(true);
    benchmark::DoNotOptimize(objects.front().ticks);
    PerObject(state);
    for (BusyObject& object : objects) object.SetUpdating(false);
}
BENCHMARK(WorldLogicStep);

void WorldFrame(benchmark::State& state) {
    World world;
    std::vector<BusyObject> objects(ObjectCount);
    for (BusyObject& object : objects) object.SetDrawing(true);
    for (auto _ : state) world.Render();
    benchmark::DoNotOptimize(objects.front().draws);
    PerObject(state);
    for (BusyObject& object : objects) object.SetDrawing(false);
}
BENCHMARK(WorldFrame);

// The same enabled test and virtual update over a plain vector.
void VectorUpdateWalk(benchmark::State& state) {
    std::vector<BusyObject> objects(ObjectCount);
    std::vector<WorldObject*> list;
    for (BusyObject& object : objects) {
        object.SetEnabled(true);
        list.push_back(&object);
    }
    benchmark::DoNotOptimize(list.data());
    for (auto _ : state) {
        for (WorldObject* object : list)
            if (object->IsEnabled()) object->Update(World::DefaultLogicStepMs);
    }
    benchmark::DoNotOptimize(objects.front().ticks);
    PerObject(state);
}
BENCHMARK(VectorUpdateWalk);

void VectorDrawWalk(benchmark::State& state) {
    std::vector<BusyObject> objects(ObjectCount);
    std::vector<WorldObject*> list;
    for (BusyObject& object : objects) list.push_back(&object);
    benchmark::DoNotOptimize(list.data());
    for (auto _ : state) {
        for (WorldObject* object : list) object->Draw();
    }
    benchmark::DoNotOptimize(objects.front().draws);
    PerObject(state);
}
BENCHMARK(VectorDrawWalk);

} // namespace
