// Start-up loading: a 2,000-entry sound pack against TinyXML's bare parse of the same text, and a
// sound file read into memory for a data source against plain fread of the same file.
#include "audio/SonraDriverFactory.h"
#include "audio/SonraEngine.h"
#include "audio/SonraFileLoading.h"
#include "audio/SoundPack.h"
#include "bench/BenchFolder.h"
#include "tests/support/CaptureDriver.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Each benchmark prepares its input before the timed loop and reports bytes per second over the
// size of that input, which makes the two sides of a pair comparable. PackText supplies the same
// XML to both pack benchmarks, but SoundPack opens it by path on every pass while TinyXML parses a
// string already in memory. The two file benchmarks write identical tones; the engine's one also
// has to bring up the engine with a CaptureDriver first and take it down afterwards.
constexpr int Entries = 2000;
// 8 s of mono at 32 kHz: 256,000 frames, or 512,000 bytes of samples.
constexpr int32_t ToneFrames = 32000 * 8;

std::string PackText() {
    SoundPackWriter writer;
    // The counts announced here match what follows: 2000 sounds, 200 events, and groups and banks
    // numbered 0 to 3 by i % 4.
    writer.Sounds(Entries).Groups(4).Banks(4).Events(Entries / 10);
    for (int i = 0; i < Entries; ++i)
        writer.Sound({{"uid", std::to_string(i)},
                      {"label", "sound_" + std::to_string(i)},
                      {"format", "pcm"},
                      {"group", std::to_string(i % 4)},
                      {"bank", std::to_string(i % 4)},
                      {"loop", i % 2 ? "yes" : "no"},
                      {"maxdistance", "40"},
                      {"mingainmod", "0.9"}});
    for (int i = 0; i < Entries / 10; ++i)
        writer.Event({{"uid", std::to_string(i)},
                      {"label", "event_" + std::to_string(i)},
                      {"type", "random"},
                      {"value", "1 2 3 4"},
                      {"params", "2;90"}});
    return writer.Text();
}

std::string WriteFile(const BenchFolder& folder, const char* name, const std::string& bytes) {
    const std::string path = folder.path + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

SonraDriver* MakeCapture() {
    return new CaptureDriver();
}

void BM_SoundPackLoad(benchmark::State& state) {
    BenchFolder folder;
    const std::string text = PackText();
    const std::string path = WriteFile(folder, "soundpack", text);
    for (auto _ : state) {
        // Built anew for each pass, so its destruction is timed along with the load.
        SoundPack pack;
        benchmark::DoNotOptimize(pack.Load(path.c_str()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SoundPackLoad)->Unit(benchmark::kMillisecond);

void BM_TinyXmlBareParse(benchmark::State& state) {
    const std::string text = PackText();
    for (auto _ : state) {
        // A fresh document per pass, so freeing the tree is timed here too.
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.Error());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TinyXmlBareParse)->Unit(benchmark::kMillisecond);

void BM_LoadToRam(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<int16_t> tone(size_t(ToneFrames), 1000);
    const std::vector<uint8_t> bytes =
        WavWriter().Fmt(WavWriter::Pcm(1, 32000, 16)).Data(Pcm16Bytes(tone)).Build();
    const std::string path = WriteFile(folder, "tone.wav", std::string(bytes.begin(), bytes.end()));
    // Set before the engine is fetched and initialised, so that the capture driver's factory is in
    // place by then.
    SetSonraDriverFactory(MakeCapture);
    SonraEngine* engine = GetSonraEngine();
    engine->Initialize();
    // From here on the benchmark calls the update itself, on its own thread.
    engine->StopUpdateThreads();
    for (auto _ : state) {
        DataSourceHandle source = LoadDataSourceFromFileToRAM(path.c_str(), 1, 0);
        benchmark::DoNotOptimize(source.IsInvalid());
        // The handle is emptied before the update runs, and both steps fall within the measured
        // time.
        source = DataSourceHandle();
        engine->UpdateSourcesThreaded();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    DestroySonraEngine();
    // Clears the global factory only once the engine is gone, so the setting does not carry over
    // to later benchmarks.
    SetSonraDriverFactory(nullptr);
}
BENCHMARK(BM_LoadToRam)->Unit(benchmark::kMillisecond);

void BM_Fread(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<int16_t> tone(size_t(ToneFrames), 1000);
    const std::vector<uint8_t> bytes =
        WavWriter().Fmt(WavWriter::Pcm(1, 32000, 16)).Data(Pcm16Bytes(tone)).Build();
    const std::string path = WriteFile(folder, "tone.wav", std::string(bytes.begin(), bytes.end()));
    // Allocated once outside the loop, so the reference pays for opening, reading and closing but
    // not for memory.
    std::vector<uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) break;
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Fread)->Unit(benchmark::kMillisecond);
} // namespace
