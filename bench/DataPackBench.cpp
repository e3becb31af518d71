// Opening a pack of 10,000 entries, and finding entries by name in it, per second.
#include "bench/BenchFolder.h"
#include "engine/core/DataPack.h"
#include "tools/lib/DataPackWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int EntryCount = 10000;

struct Fixture {
    BenchFolder folder;
    std::string path;
    std::vector<PooledString> lookups;
    // The same names as text, as they come from data and scripts.
    std::vector<std::string> texts;

    Fixture() {
        path = folder.path + "/bench.pack";
        DataPackWriter writer;
        for (int i = 0; i < EntryCount; ++i) {
            const std::string name = "gui_level" + std::to_string(i) + ".level";
            writer.Add(name, std::string(64 + i % 64, char('a' + i % 26)));
        }
        writer.Save(path);
        // Looked up in another letter case, in a scattered order.
        for (int i = 0; i < EntryCount; ++i) {
            texts.push_back("GUI_LEVEL" + std::to_string((i * 7919) % EntryCount) + ".LEVEL");
            lookups.emplace_back(texts.back().c_str());
        }
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_PackOpen(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        DataPack pack;
        if (!pack.Open(data.path)) state.SkipWithError("pack did not open");
        benchmark::DoNotOptimize(pack.GetEntryCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PackOpenAndReadNames(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        DataPack pack;
        pack.Open(data.path);
        benchmark::DoNotOptimize(pack.FindEntry(data.lookups[0]));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// Finds the fixture's names in turn, each given by lookup(i).
template <typename Lookup>
void FindEach(benchmark::State& state, Lookup lookup) {
    DataPack pack;
    pack.Open(Data().path);
    pack.FindEntry(Data().lookups[0]);
    size_t i = 0;
    for (auto _ : state) {
        const int32_t index = pack.FindEntry(lookup(i));
        if (index < 0) state.SkipWithError("entry not found");
        benchmark::DoNotOptimize(index);
        i = (i + 1) % Data().lookups.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PackFindEntry(benchmark::State& state) {
    FindEach(state, [](size_t i) -> const PooledString& { return Data().lookups[i]; });
}

// The name interned on every lookup, as a caller holding only the text pays it.
void BM_PackFindEntryFromText(benchmark::State& state) {
    FindEach(state, [](size_t i) { return PooledString(Data().texts[i].c_str()); });
}

} // namespace

BENCHMARK(BM_PackOpen);
BENCHMARK(BM_PackOpenAndReadNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackFindEntry);
BENCHMARK(BM_PackFindEntryFromText);
