// The interactive-music player at the output's pace: decode and mix time per 1024-frame block
// of 32000 Hz stereo with 1, 2 and 3 layers sounding while states switch, for each coding, with
// the share of the block's 32 ms. And the ADPCM read paths decoding a segment's blocks beside
// libsndfile decoding the same blocks wrapped as WAVE.
#include "audio/DecoderNative.h"
#include "audio/NativeMixAccumulator.h"
#include "audio/NativeSubDecoder.h"
#include "audio/StreamMemoryBuffer.h"
#include "bench/BenchFolder.h"
#include "tools/lib/SnxWriter.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/WavWriter.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr uint32_t Rate = 32000;
constexpr int16_t ChannelCount = 2;
constexpr int32_t BlockFrames = 1024;
constexpr double BlockSeconds = double(BlockFrames) / Rate;
constexpr int32_t ToneFrames = int32_t(Rate) * 8;
constexpr int32_t Endless = -1;
constexpr int32_t ManyPicks = 1 << 30;
constexpr const char* StateNames[2] = {"exploration", "action"};

int16_t BlockSize(int16_t tag) {
    return tag == 1 ? int16_t(2 * ChannelCount) : int16_t(1024 * ChannelCount);
}

// Two states of one endless 8 s tone each; every change is at once with a long fade-out, so
// each change adds a sounding layer (the third, the flush layer, fades within one block).
std::vector<uint8_t> BuildSwitchingMusic(int16_t tag) {
    SnxDescription music;
    music.format = {tag, ChannelCount, Rate, BlockSize(tag), 16};
    music.tones = {{440, ToneFrames, {}}, {554, ToneFrames, {}}};
    music.playlists = {{0, 1}, {0, 1}};
    music.groups = {{0, 0, 0, Endless, ManyPicks}, {1, 0, 0, Endless, ManyPicks}};
    music.entries = {{0, 0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 0, 1, 0}};
    music.states = {{0, StateNames[0]}, {1, StateNames[1]}};
    music.rules = {{0, 0, 0, 0, 0.5f, 0.5f, 4.0f, 0}};
    music.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, -1, 0}};
    return BuildSnx(music);
}

// One state playing segment 0 from its first to its last frame, without end.
std::vector<uint8_t> BuildOneSegmentMusic(int16_t tag) {
    SnxDescription music;
    music.format = {tag, ChannelCount, Rate, BlockSize(tag), 16};
    music.tones = {{440, ToneFrames, {}}};
    music.playlists = {{0, 1}};
    music.groups = {{0, 0, 0, Endless, ManyPicks}};
    music.entries = {{0, 0, 0, 0, 1, 1, 1, 0}};
    music.states = {{0, StateNames[0]}};
    return BuildSnx(music);
}

// Each file is encoded once per run: the benchmark functions are called several times.
const std::vector<uint8_t>& Cached(std::map<int16_t, std::vector<uint8_t>>& files, int16_t tag,
                                   std::vector<uint8_t> (*build)(int16_t)) {
    auto found = files.find(tag);
    if (found == files.end()) found = files.emplace(tag, build(tag)).first;
    return found->second;
}

std::vector<uint8_t> SwitchingMusic(int16_t tag) {
    static std::map<int16_t, std::vector<uint8_t>> files;
    return Cached(files, tag, BuildSwitchingMusic);
}

std::vector<uint8_t> OneSegmentMusic(int16_t tag) {
    static std::map<int16_t, std::vector<uint8_t>> files;
    return Cached(files, tag, BuildOneSegmentMusic);
}

struct MusicStream {
    std::vector<uint8_t> bytes;
    StreamMemoryBufferParams params;
    StreamMemoryBuffer stream;
    StreamCursorInterface* streamCursor;
    DecoderNative decoder;
    DecoderNativeCursor* cursor;

    explicit MusicStream(std::vector<uint8_t> file)
        : bytes(std::move(file)), params{bytes.data(), int32_t(bytes.size()), false, false},
          stream(&params), streamCursor(stream.CreateCursor()),
          cursor(static_cast<DecoderNativeCursor*>(decoder.CreateCursor(streamCursor))) {}
    ~MusicStream() {
        decoder.DestroyCursor(cursor);
        stream.DestroyCursor(streamCursor);
    }
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    int32_t Layers() const { return cursor->GetPlayer()->GetState().activeLayers; }
};

// Holds the layer count at range(1) by switching state whenever fewer layers sound. A switch
// is applied at the start of the next Decode and adds a layer to those still sounding; the
// flush layer of a third one lasts only its block, so three layers need a change every block.
void BM_NativeMusicBlock(benchmark::State& state) {
    const auto tag = int16_t(state.range(0));
    const auto layers = int32_t(state.range(1));
    MusicStream music(SwitchingMusic(tag));
    if (music.cursor->GetTrackParams().channels == 0) {
        state.SkipWithError("the music does not open");
        return;
    }
    std::vector<int16_t> out(size_t(BlockFrames) * ChannelCount);
    const auto bytes = int32_t(out.size() * sizeof(int16_t));
    int32_t target = 0;
    int64_t mixed = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        int32_t sounding = music.Layers();
        if (sounding < layers || layers == 3) {
            target ^= 1;
            music.cursor->SetInteractiveMusicState(StateNames[target]);
            sounding = std::min(sounding + 1, 3);
        }
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(music.cursor->Decode(out.data(), bytes));
        benchmark::ClobberMemory();
        spent += std::chrono::steady_clock::now() - start;
        mixed += sounding;
    }
    state.SetItemsProcessed(state.iterations() * BlockFrames);
    const double perBlock = std::chrono::duration<double>(spent).count() /
                            double(std::max<int64_t>(1, state.iterations()));
    state.counters["budget_percent"] = 100 * perBlock / BlockSeconds;
    state.counters["layers"] =
        benchmark::Counter(double(mixed), benchmark::Counter::kAvgIterations);
    ReleaseNativeMixAccumulator();
}
BENCHMARK(BM_NativeMusicBlock)->ArgNames({"tag", "layers"})->ArgsProduct({{1, 17, 2}, {1, 2, 3}});

void Report(benchmark::State& state, int64_t frames) {
    state.SetItemsProcessed(frames);
    state.counters["x_realtime"] =
        benchmark::Counter(double(frames) / Rate, benchmark::Counter::kIsRate);
}

void BM_NativeAdpcmReadPath(benchmark::State& state) {
    const auto tag = int16_t(state.range(0));
    MusicStream music(OneSegmentMusic(tag));
    std::vector<int16_t> out(size_t(BlockFrames) * ChannelCount);
    const auto bytes = int32_t(out.size() * sizeof(int16_t));
    int64_t frames = 0;
    for (auto _ : state) {
        for (int32_t done = 0; done < ToneFrames; done += BlockFrames)
            frames += music.cursor->Decode(out.data(), bytes) / (ChannelCount * 2);
        benchmark::ClobberMemory();
    }
    Report(state, frames);
    ReleaseNativeMixAccumulator();
}
BENCHMARK(BM_NativeAdpcmReadPath)->ArgName("tag")->Arg(17)->Arg(2);

// The same segment's blocks as a WAVE file that libsndfile decodes.
void BM_NativeAdpcmBlocksSndfile(benchmark::State& state) {
    const auto tag = int16_t(state.range(0));
    MusicStream music(OneSegmentMusic(tag));
    const NativeMusicFile& file = music.decoder.GetFile();
    const SegmentInfo& segment = file.segments[0];
    const auto begin =
        music.bytes.begin() + long(file.header.sampleDataOffset + segment.dataOffset);
    const std::vector<uint8_t> blocks(begin, begin + long(segment.dataSize));
    const auto blockSize = uint16_t(BlockSize(tag));
    const WavWriter::Format format = tag == 17 ? WavWriter::Ima(ChannelCount, Rate, blockSize)
                                               : WavWriter::MsAdpcm(ChannelCount, Rate, blockSize);
    BenchFolder folder;
    const std::string path = folder.path + "/segment.wav";
    SaveBytes(path, WavWriter().Fmt(format).Fact(ToneFrames).Data(blocks).Build());
    std::vector<short> out(size_t(BlockFrames) * ChannelCount);
    int64_t frames = 0;
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* wav = sf_open(path.c_str(), SFM_READ, &info);
        if (!wav) {
            state.SkipWithError("libsndfile does not open the file");
            break;
        }
        for (sf_count_t got; (got = sf_readf_short(wav, out.data(), BlockFrames)) > 0;)
            frames += got;
        sf_close(wav);
    }
    Report(state, frames);
}
BENCHMARK(BM_NativeAdpcmBlocksSndfile)->ArgName("tag")->Arg(17)->Arg(2);
} // namespace
