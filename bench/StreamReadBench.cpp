// Reading a 10 MB stream of typed fields (ints, floats, strings) through each stream kind, in
// bytes per second: through the stream's own calls, through the checked reader that the format
// readers use, and, as ceilings, through a hand-written bounds-checked cursor over the same
// bytes and a plain memcpy.
#include "bench/BenchFolder.h"
#include "engine/core/DataReader.h"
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

void ReadChecked(DataReader& in, size_t records, benchmark::State& state) {
    std::string text;
    uint32_t sum = 0;
    for (size_t i = 0; i < records; ++i) {
        uint32_t u32 = 0;
        uint16_t u16 = 0;
        uint8_t u8 = 0;
        float f = 0;
        in.U32(u32);
        in.U16(u16);
        in.U8(u8);
        in.F32(f);
        in.Text(text);
        sum += u32 + u16 + u8 + uint32_t(f) + uint32_t(text.size());
    }
    benchmark::DoNotOptimize(sum);
    if (in.Failed() || in.Tell() != Data().bytes.size())
        state.SkipWithError("reader not read to its end");
}

// The least a checked read can do: a compare against the end and a copy per field.
class BoundedCursor {
public:
    BoundedCursor(const uint8_t* bytes, size_t size) : at(bytes), end(bytes + size) {}
    template <typename T>
    bool Value(T& out) {
        if (size_t(end - at) < sizeof(T)) return false;
        memcpy(&out, at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Text(std::string& out) {
        uint16_t length = 0;
        if (!Value(length) || size_t(end - at) < length) return false;
        out.assign(reinterpret_cast<const char*>(at), length);
        at += length;
        return true;
    }
    bool AtEnd() const { return at == end; }

private:
    const uint8_t* at;
    const uint8_t* end;
};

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

void BM_BoundedCursor(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        BoundedCursor in(data.bytes.data(), data.bytes.size());
        std::string text;
        uint32_t sum = 0;
        bool good = true;
        for (size_t i = 0; i < data.records; ++i) {
            uint32_t u32 = 0;
            uint16_t u16 = 0;
            uint8_t u8 = 0;
            float f = 0;
            good = in.Value(u32) && in.Value(u16) && in.Value(u8) && in.Value(f) && in.Text(text) &&
                   good;
            sum += u32 + u16 + u8 + uint32_t(f) + uint32_t(text.size());
        }
        benchmark::DoNotOptimize(sum);
        if (!good || !in.AtEnd()) state.SkipWithError("cursor not read to its end");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

void BM_DataReaderMemory(benchmark::State& state) {
    const Fixture& data = Data();
    MemoryStream stream(data.bytes.data(), uint32_t(data.bytes.size()), "fields");
    for (auto _ : state) {
        stream.Seek(0);
        DataReader in(stream);
        ReadChecked(in, data.records, state);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

void BM_DataReaderMapped(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        MappedFileStream stream(data.path.c_str());
        stream.Open();
        {
            DataReader in(stream);
            ReadChecked(in, data.records, state);
        }
        stream.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

void BM_DataReaderFile(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        FileStream stream;
        stream.OpenFile(data.path.c_str(), 0x01);
        {
            DataReader in(stream);
            ReadChecked(in, data.records, state);
        }
        stream.CloseFile();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MappedFileStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundedCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataReaderMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataReaderMapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataReaderFile)->Unit(benchmark::kMillisecond);
