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

constexpr size_t TargetBytes = 10 * 1024 * 1024;

// Records of a u32, a u16, a u8, a float and a short string, as a level file holds them.
struct Fixture {
    std::vector<uint8_t> bytes;
    size_t records = 0;
    BenchFolder folder;
    std::string path;

    Fixture() {
        StreamWriter writer;
        const char* names[] = {"door", "Barrel_03", "npc_sheriff", "lamp"};
        while (writer.Size() < TargetBytes) {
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

// The stream's own calls, as the readers used them before the checked reader.
struct StreamCalls {
    Stream& stream;
    void U32(uint32_t& v) { stream.ReadU32(v); }
    void U16(uint16_t& v) { stream.ReadU16(v); }
    void U8(uint8_t& v) { stream.ReadU8(v); }
    void F32(float& v) { stream.Read(&v, 4); }
    void Text(std::string& text) { ReadStdString(stream, text); }
    bool AtEnd() const { return stream.Tell() == Data().bytes.size(); }
};

// The least a checked read can do: a compare against the end and a copy per field.
class BoundedCursor {
public:
    BoundedCursor(const uint8_t* bytes, size_t size) : at(bytes), end(bytes + size) {}
    bool U32(uint32_t& v) { return Value(v); }
    bool U16(uint16_t& v) { return Value(v); }
    bool U8(uint8_t& v) { return Value(v); }
    bool F32(float& v) { return Value(v); }
    bool Text(std::string& out) {
        uint16_t length = 0;
        if (!Value(length) || size_t(end - at) < length) return false;
        out.assign(reinterpret_cast<const char*>(at), length);
        at += length;
        return true;
    }
    bool AtEnd() const { return at == end; }

private:
    template <typename T>
    bool Value(T& out) {
        if (size_t(end - at) < sizeof(T)) return false;
        memcpy(&out, at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    const uint8_t* at;
    const uint8_t* end;
};

// The checked reader as the format readers use it.
struct CheckedReads {
    DataReader in;
    explicit CheckedReads(Stream& stream) : in(stream) {}
    bool U32(uint32_t& v) { return in.U32(v); }
    bool U16(uint16_t& v) { return in.U16(v); }
    bool U8(uint8_t& v) { return in.U8(v); }
    bool F32(float& v) { return in.F32(v); }
    bool Text(std::string& text) { return in.Text(text); }
    bool AtEnd() const { return !in.Failed() && in.Tell() == Data().bytes.size(); }
};

template <typename Reader>
void ReadFields(Reader& in, benchmark::State& state) {
    std::string text;
    uint32_t sum = 0;
    for (size_t i = 0; i < Data().records; ++i) {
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
    if (!in.AtEnd()) state.SkipWithError("fields not read to their end");
}

// One pass over the fields through Reader per iteration on a stream of each kind; the file
// kinds open the file per pass, as a resource load does.
template <typename Reader>
void OnMemory(benchmark::State& state) {
    const Fixture& data = Data();
    MemoryStream stream(data.bytes.data(), uint32_t(data.bytes.size()), "fields");
    for (auto _ : state) {
        stream.Seek(0);
        Reader in{stream};
        ReadFields(in, state);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

template <typename Reader>
void OnMapped(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        MappedFileStream stream(data.path.c_str());
        stream.Open();
        {
            Reader in{stream};
            ReadFields(in, state);
        }
        stream.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

template <typename Reader>
void OnFile(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        FileStream stream;
        stream.OpenFile(data.path.c_str(), 0x01);
        {
            Reader in{stream};
            ReadFields(in, state);
        }
        stream.CloseFile();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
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

void BM_BoundedCursor(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        BoundedCursor in(data.bytes.data(), data.bytes.size());
        ReadFields(in, state);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.bytes.size()));
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(OnMemory<StreamCalls>)->Name("BM_MemoryStream")->Unit(benchmark::kMillisecond);
BENCHMARK(OnMapped<StreamCalls>)->Name("BM_MappedFileStream")->Unit(benchmark::kMillisecond);
BENCHMARK(OnFile<StreamCalls>)->Name("BM_FileStream")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundedCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(OnMemory<CheckedReads>)->Name("BM_DataReaderMemory")->Unit(benchmark::kMillisecond);
BENCHMARK(OnMapped<CheckedReads>)->Name("BM_DataReaderMapped")->Unit(benchmark::kMillisecond);
BENCHMARK(OnFile<CheckedReads>)->Name("BM_DataReaderFile")->Unit(benchmark::kMillisecond);
