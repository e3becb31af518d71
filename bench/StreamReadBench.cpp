// Reading a 10 MB stream of typed fields (ints, floats, strings) through each stream kind, in
// bytes per second, beside a plain memcpy of the same bytes as the ceiling.
#include "bench/BenchFolder.h"
#include "engine/core/FileStream.h"
#include "engine/core/MappedFileStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"
#include "tools/lib/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kTargetBytes = 10 * 1024 * 1024;

// Records of a u32, a u16, a u8, a float and a short string, as a level file holds them.
struct Fixture {
    std::vector<uint8_t> bytes;
    size_t records = 0;
    BenchFolder folder;
    std::string path;

    Fixture() {
        StreamWriter writer;
        const char* names[] = {"door", "Barrel_03", "npc_sheriff", "lamp"};
        while (writer.Size() < kTargetBytes) {
            writer.U32(uint32_t(records));
            writer.U16(uint16_t(records * 3));
            writer.U8(uint8_t(records));
            writer.F32(float(records) * 0.5f);
            writer.String(names[records % 4]);
            ++records;
        }
        bytes = writer.Data();
        path = folder.path + "/fields.bin";
        SaveBytes(path, bytes);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void ReadFields(Stream& stream, size_t records, benchmark::State& state) {
    std::string text;
    uint32_t sum = 0;
    for (size_t i = 0; i < records; ++i) {
        uint32_t u32 = 0;
        uint16_t u16 = 0;
        uint8_t u8 = 0;
        float f = 0;
        stream.ReadU32(u32);
        stream.ReadU16(u16);
        stream.ReadU8(u8);
        stream.Read(&f, 4);
        ReadStdString(stream, text);
        sum += u32 + u16 + u8 + uint32_t(f) + uint32_t(text.size());
    }
    benchmark::DoNotOptimize(sum);
    if (stream.Tell() != Data().bytes.size()) state.SkipWithError("stream not read to its end");
}

void BM_Memcpy(benchmark::State& state) {
    const Fixture& data = Data();
    std::vector<uint8_t> out(data.bytes.size());
    for (auto _ : state) {
        memcpy(out.data(), data.bytes.data(), data.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

void BM_MemoryStream(benchmark::State& state) {
    const Fixture& data = Data();
    MemoryStream stream(data.bytes.data(), uint32_t(data.bytes.size()), "fields");
    for (auto _ : state) {
        stream.Seek(0);
        ReadFields(stream, data.records, state);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

void BM_MappedFileStream(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        // Open and map once per pass, as a resource load does.
        MappedFileStream stream(data.path.c_str());
        stream.Open();
        ReadFields(stream, data.records, state);
        stream.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

void BM_FileStream(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        FileStream stream;
        stream.OpenFile(data.path.c_str(), 0x01);
        ReadFields(stream, data.records, state);
        stream.CloseFile();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MappedFileStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStream)->Unit(benchmark::kMillisecond);
