// Writing and reading a save of about 1 MB through the key-value table file: blobs of level
// state, nested tables of entities, integers and strings, scrambled on the way.
#include "bench/BenchFolder.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Fixture {
    BenchFolder folder;
    KeyValueTable table{"save_bench"};
    int64_t bytes = 0;

    // Fills the table, measures it in memory and then saves it once. The save here lets the load
    // benchmark find its file even when the save benchmark is filtered out of the run.
    Fixture() {
        KeyValue entities(KeyValue::TypeTable);
        std::vector<uint8_t> record(240);
        // The product wraps at 256: i = 9 gives 279, stored as 23. As 31 is odd, the 240 bytes of
        // a record all differ.
        for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(i * 31);
        for (int i = 0; i < 4000; ++i) // 4000 entities of 240 bytes: about 1 MB
            entities.nested->SetValue(("entity_" + std::to_string(i)).c_str(),
                                      KeyValue(record.data(), uint32_t(record.size())));
        table.SetValue("entities", entities);
        for (int i = 0; i < 500; ++i) {
            KeyValue number(KeyValue::TypeInteger);
            number.number = i * 17;
            table.SetValue(("counter_" + std::to_string(i)).c_str(), number);
            KeyValue text(KeyValue::TypeString);
            text.text = "quest state text " + std::to_string(i);
            table.SetValue(("text_" + std::to_string(i)).c_str(), text);
        }
        // The size comes from the plain block in memory, not from the file on disk. All four
        // benchmarks divide by this one number, so their byte rates can be compared.
        MemoryStream measure;
        table.Write(measure);
        bytes = measure.GetSize();
        table.Save(folder.path);
    }
};

// Built at the first call and kept until the program exits, so the benchmarks share one table and
// one folder, and the building happens before their timed loops.
Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_KeyValueSave1MB(benchmark::State& state) {
    Fixture& f = GetFixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.table.Save(f.folder.path));
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_KeyValueSave1MB)->Unit(benchmark::kMillisecond);

void BM_KeyValueLoad1MB(benchmark::State& state) {
    Fixture& f = GetFixture();
    // Bears the same name as the fixture's table, because Save and Load are given only the folder.
    // One object serves all iterations, so from the second on it loads over the content of the one
    // before.
    KeyValueTable back("save_bench");
    for (auto _ : state) benchmark::DoNotOptimize(back.Load(f.folder.path));
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_KeyValueLoad1MB)->Unit(benchmark::kMillisecond);

// The same block in memory, without the file and the scramble.
void BM_KeyValueWriteMemory1MB(benchmark::State& state) {
    Fixture& f = GetFixture();
    for (auto _ : state) {
        // A new stream each time, so its growth from empty is part of the measured cost.
        MemoryStream stream;
        f.table.Write(stream);
        benchmark::DoNotOptimize(stream.GetSize());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_KeyValueWriteMemory1MB)->Unit(benchmark::kMillisecond);

void BM_KeyValueReadMemory1MB(benchmark::State& state) {
    Fixture& f = GetFixture();
    MemoryStream stream;
    f.table.Write(stream);
    KeyValueTable back;
    for (auto _ : state) {
        // Rewinds before each read; otherwise the second iteration would begin where the first one
        // stopped.
        stream.Seek(0);
        benchmark::DoNotOptimize(back.Read(stream));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_KeyValueReadMemory1MB)->Unit(benchmark::kMillisecond);

} // namespace
