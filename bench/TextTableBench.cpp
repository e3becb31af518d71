// Text lookups by id name (one MurmurHash3 and one map probe) against lookups by index, and
// number formatting for each language, in ns per call.
#include "bench/BenchFolder.h"
#include "engine/core/MurmurHash3.h"
#include "engine/core/TextTable.h"
#include "tools/lib/TextPackWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int TextCount = 3000; // three pages of a thousand texts

// Writes a text pack of ten languages into a folder and loads it back through the table, so the
// lookups run on data that went through the real file format. The folder is declared first and is
// therefore destroyed last, after the table.
struct Fixture {
    BenchFolder folder;
    TextTable table;
    std::vector<PooledString> names;

    Fixture() {
        TextPackWriter writer(10);
        for (int i = 0; i < TextCount; ++i) {
            // The page goes into the bits from 10 upwards and the place within the page into the
            // low 10 bits: text 2345 gets 2 * 1024 + 345 = 2393. Only 1000 of the 1024 places of a
            // page are used, so indices jump from 999 to 1024. The highest, 3047, fits in 16 bits.
            const uint16_t index = uint16_t((i / 1000) << 10 | (i % 1000));
            const std::string id = "TEXT_ID_NUMBER_" + std::to_string(i);
            writer.SetId(id, index);
            for (int language = 0; language < 10; ++language)
                writer.SetText(language, index, id + " in language " + std::to_string(language));
        }
        writer.Save(folder.path + "/texts");
        table.SetPackName((folder.path + "/texts").c_str());
        table.Load(0);
        // The names are built here so that this is not timed. 7919 shares no factor with 3000, so
        // the step visits each id exactly once in a scattered order: 0, 1919, 838 and so on.
        // Another TextCount must keep that property.
        for (int i = 0; i < TextCount; ++i)
            names.emplace_back(
                ("TEXT_ID_NUMBER_" + std::to_string((i * 7919) % TextCount)).c_str());
    }
};

Fixture& GetFixture() {
    // Built on first use and shared by the lookup benchmarks, so the pack is written and loaded
    // once per process.
    static Fixture fixture;
    return fixture;
}

void BM_TextByName(benchmark::State& state) {
    Fixture& f = GetFixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.table.GetTextByName(f.names[i]));
        // Wraps with a comparison, since a remainder by a size known at run time would add a
        // division to the few nanoseconds measured.
        i = i + 1 == f.names.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextByName);

void BM_TextByIndex(benchmark::State& state) {
    Fixture& f = GetFixture();
    int i = 0;
    for (auto _ : state) {
        // Turns the running number into page and place as the fixture does. This arithmetic is
        // part of the measured time, and the texts are visited in order, unlike the scattered
        // names above.
        benchmark::DoNotOptimize(f.table.GetText((i / 1000) << 10 | (i % 1000)));
        i = i + 1 == TextCount ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextByIndex);

// The hash alone on a 19-byte id, with the seed for ids, to set beside the full lookup by name.
void BM_MurmurHash3_IdName(benchmark::State& state) {
    const std::string name = "TEXT_ID_NUMBER_1234";
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash3(name.data(), int(name.size()), TextTable::IdSeed));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(name.size()));
}
BENCHMARK(BM_MurmurHash3_IdName);

void BM_MurmurHash3_4KB(benchmark::State& state) {
    // The size is a multiple of the hash's block size, so no tail bytes are left over.
    std::vector<uint8_t> bytes(4096, 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(MurmurHash3(bytes.data(), int(bytes.size()), 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_MurmurHash3_4KB);

// Typical HUD values: money with cents, scores in the millions, small counters.
void BM_FormatNumber(benchmark::State& state) {
    const int language = int(state.range(0));
    const float values[] = {12.5f, 1234.75f, 98765.0f, 1234567.0f, 7.0f, 15000.25f};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextTable::FormatNumber(values[i], language, "_", true));
        i = i + 1 == std::size(values) ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
// DenseRange includes both ends: ten runs, one for each language from 0 to 9.
BENCHMARK(BM_FormatNumber)->DenseRange(0, 9);

} // namespace
