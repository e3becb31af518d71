// The tracking manager on the logic thread: packing an event into the queue, rewriting the
// queue files with a backlog on disk (the hitch of a step above 200 messages), and loading them.
#include "bench/BenchFolder.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tools/lib/TrackingQueueWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int EventsPerRound = 20;
constexpr size_t BacklogRecordBytes = 4000;
constexpr size_t CopyBlockBytes = 102400;

// A typical event as the game's builder makes it.
const std::string& EventText() {
    static const std::string text =
        "{\n\t\"data\" : \n\t{\n\t\t\"level\" : 3,\n\t\t\"money\" : 250,\n\t\t\"ver\" : "
        "\"1.0.3\"\n\t},\n\t\"token\" : \"INSERT_TOKEN_HERE\",\n\t\"ts\" : \"INSERT_TS_HERE\",\n\t"
        "\"type\" : 3020\n}\n";
    return text;
}

struct TrackingFolder {
    BenchFolder folder;
    TrackingFolder() { SetApplicationPath(folder.path); }
    ~TrackingFolder() { SetApplicationPath(""); }
    std::string File(const char* name) const { return folder.path + "/" + name; }
};

// Events per second with range(0) full messages ahead of the one they join.
void BM_PushEvent(benchmark::State& state) {
    TrackingFolder folder;
    tralo::TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    const std::string full(tralo::TrackingManager::MaxMessageBytes - 1, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        manager.ClearQueuedEvents();
        for (int64_t i = 0; i < state.range(0); ++i) manager.pushEventToMessageQueue(full.c_str());
        state.ResumeTiming();
        for (int i = 0; i < EventsPerRound; ++i)
            manager.pushEventToMessageQueue(EventText().c_str());
    }
    manager.ClearQueuedEvents();
    state.SetItemsProcessed(state.iterations() * EventsPerRound);
}
BENCHMARK(BM_PushEvent)->Arg(100)->Arg(200);

// The same texts appended to a deque of strings.
void BM_PushEventDequePeer(benchmark::State& state) {
    std::deque<std::string> queue;
    for (auto _ : state) {
        state.PauseTiming();
        queue.assign(size_t(state.range(0)), std::string(4999, 'x'));
        state.ResumeTiming();
        for (int i = 0; i < EventsPerRound; ++i) queue.push_back(EventText());
        benchmark::DoNotOptimize(queue.back().data());
    }
    state.SetItemsProcessed(state.iterations() * EventsPerRound);
}
BENCHMARK(BM_PushEventDequePeer)->Arg(100)->Arg(200);

// A main queue file of 100 loaded records and a backlog of range(0) MB behind them.
void WriteQueueFile(const std::string& path, int64_t backlogMb) {
    TrackingQueueWriter writer = TrackingQueueWriter::MainFile(3, 100000);
    writer.AddNumbered(tralo::TrackingManager::MessagesLoaded, 4);
    const std::string text(BacklogRecordBytes, 'b');
    const size_t records = size_t(backlogMb) * 1024 * 1024 / (BacklogRecordBytes + 14);
    for (size_t i = 0; i < records; ++i) writer.Add({int32_t(200 + i), false, 1, text});
    writer.SaveFile(path);
}

void BM_UpdateSaveFile(benchmark::State& state) {
    TrackingFolder folder;
    WriteQueueFile(folder.File(tralo::TrackingManager::MainQueueFile1), state.range(0));
    tralo::TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    for (auto _ : state) manager.updateSaveFile();
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_UpdateSaveFile)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// A plain copy of a file of the same size in the same blocks, synced like the rewrite.
void BM_PlainCopyPeer(benchmark::State& state) {
    TrackingFolder folder;
    const std::string from = folder.File("from.dat");
    const std::string to = folder.File("to.dat");
    WriteQueueFile(from, state.range(0));
    std::vector<char> block(CopyBlockBytes);
    for (auto _ : state) {
        FILE* in = fopen(from.c_str(), "rb");
        FILE* out = fopen(to.c_str(), "wb");
        if (!in || !out) {
            state.SkipWithError("the files cannot be opened");
            break;
        }
        size_t got = 0;
        while ((got = fread(block.data(), 1, block.size(), in)) > 0)
            fwrite(block.data(), 1, got, out);
        fflush(out);
        fsync(fileno(out));
        fclose(out);
        fclose(in);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_PlainCopyPeer)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_LoadEvents(benchmark::State& state) {
    TrackingFolder folder;
    WriteQueueFile(folder.File(tralo::TrackingManager::MainQueueFile1), 0);
    tralo::TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    for (auto _ : state) benchmark::DoNotOptimize(manager.LoadEvents());
    state.SetItemsProcessed(state.iterations() * tralo::TrackingManager::MessagesLoaded);
}
BENCHMARK(BM_LoadEvents);

} // namespace
