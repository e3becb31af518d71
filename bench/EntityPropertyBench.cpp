// Single property values from the shared pool against one heap block each, and reading a level
// entity record with a dozen properties.
#include "engine/core/DataReader.h"
#include "engine/core/Memory.h"
#include "engine/core/MemoryStream.h"
#include "tools/lib/EntityRecordWriter.h"
#include "tools/lib/LevelStringTable.h"
#include "tools/lib/StreamWriter.h"
#include "world/Entity.h"
#include "world/LevelScene.h"
#include "world/PropertyValuePool.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int ValueCount = 4096;

// Every iteration takes all 4096 values before it gives any back, so the pool has to hand out that
// many separate blocks at once and cannot serve the loop by recycling a single one. The pool is
// made before the timed loop, so its construction is not measured.
void PoolAllocateRelease(benchmark::State& state) {
    PropertyValuePool pool(sizeof(PropertyScalar));
    std::vector<void*> values(ValueCount);
    for (auto _ : state) {
        for (void*& v : values) v = pool.Allocate();
        for (void* v : values) pool.Release(v);
    }
    state.SetItemsProcessed(state.iterations() * ValueCount);
}
BENCHMARK(PoolAllocateRelease);

// Keeps the same block size, count and order as PoolAllocateRelease, so the two item rates can be
// compared directly.
void HeapAllocateFree(benchmark::State& state) {
    std::vector<void*> values(ValueCount);
    for (auto _ : state) {
        for (void*& v : values) v = MemAlloc(sizeof(PropertyScalar));
        for (void* v : values) MemFree(v);
    }
    state.SetItemsProcessed(state.iterations() * ValueCount);
}
BENCHMARK(HeapAllocateFree);

void ReadEntityRecord(benchmark::State& state) {
    LevelScene scene;
    LevelStringTable strings;
    EntityRecordDesc record;
    record.name = strings.Index("Crate");
    record.position[0] = 1;
    for (int i = 0; i < 12; ++i) {
        PropertyRecordDesc p;
        p.name = strings.Index("Property" + std::to_string(i));
        // Cycles through 0, 1 and 2, so the twelve properties hold four of each value: i = 0, 3, 6
        // and 9 give 0.
        p.mask = PropertyTypeMask(i % 3);
        PropertyValueDesc v;
        v.label = strings.Index("");
        v.number = float(i);
        v.first = i;
        v.second = record.name;
        p.values = {v};
        record.properties.push_back(p);
    }
    // Has to follow the last Index call, so that the scene gets every string the record refers to.
    strings.FillScene(scene);
    StreamWriter out;
    WriteEntityRecord(out, record);
    MemoryStream stream(out.Data().data(), uint32_t(out.Size()), PooledString("bench"));
    for (auto _ : state) {
        // Reading moves the stream on, so without the rewind the second iteration would start past
        // the record.
        stream.Seek(0);
        DataReader in(stream);
        scene.BindReader(in);
        Entity entity;
        benchmark::DoNotOptimize(entity.ReadRecord(in));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadEntityRecord);

} // namespace
