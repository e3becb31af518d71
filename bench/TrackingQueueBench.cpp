// The tracking manager on the logic thread: packing an event into the queue, rewriting the
// queue files with a backlog on disk, loading them, and the longest logic step of an upload
// cycle and of an idle step above 200 messages, whose rewrites the worker thread does.
#include "bench/BenchFolder.h"
#include "online/tracking/TrackingHosts.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "platform/HostDevice.h"
#include "tests/online/tracking/TrackingServiceStandIn.h"
#include "tools/lib/TrackingQueueWriter.h"

#include "bench/PeerRatio.h"
#include "bench/ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <string>
#include <thread>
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
BENCHMARK(BM_PushEvent)->Arg(20)->Arg(200)->Arg(2000);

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
BENCHMARK(BM_PushEventDequePeer)->Arg(20)->Arg(200)->Arg(2000);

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

constexpr int32_t StepMs = 40;
constexpr int MaxSteps = 20000;
// Events keep coming for the first two seconds of the upload; the cycle sends them too.
constexpr int PushingSteps = 50;

int AlwaysOnline() {
    return 1;
}

int AlwaysOffline() {
    return 0;
}

// The longest step: its wall time and, beside it, the CPU time that step used (on a loaded
// machine a long wall time with little CPU time is the scheduler, not the step's work).
struct LongestStep {
    double wallMs = 0;
    double cpuMs = 0;

    void Step(tralo::TrackingManager& manager, int32_t elapsedMs) {
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        manager.Update(elapsedMs);
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (wall > wallMs) {
            wallMs = wall;
            cpuMs = ThreadCpuMs() - cpuStart;
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["longest_step_ms"] = wallMs;
        state.counters["its_cpu_ms"] = cpuMs;
    }
};

// A whole upload of range(0) messages of 4 kB to a loopback stand-in of the service, with an
// event pushed every step of its first two seconds as the game does: the steps' longest time, the
// queue rewrites with their syncs included (the cycle's start and end), is the counter
// "longest_step_ms".
void BM_UploadLongestStep(benchmark::State& state) {
    TrackingFolder folder;
    SetConnectivityProbe(AlwaysOnline);
    const std::string text(BacklogRecordBytes, 'u');
    LongestStep longest;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TrackingServiceStandIn service(3);
        tralo::SetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION, service.Host());
        TrackingQueueWriter writer = TrackingQueueWriter::MainFile(3, 3 + int32_t(state.range(0)));
        for (int32_t id = 4; id < 4 + state.range(0); ++id) writer.Add({id, false, 1, text});
        writer.SaveFile(folder.File(tralo::TrackingManager::MainQueueFile1));
        auto manager = std::make_unique<tralo::TrackingManager>("1.0.3", 1851,
                                                                tralo::TRACKING_SERVER_PRODUCTION);
        state.ResumeTiming();
        manager->pushEventToMessageQueue(EventText().c_str());
        longest.Step(*manager, tralo::TrackingManager::FirstSendDelayMs + 1);
        for (int step = 0; step < MaxSteps; ++step) {
            const bool idle = tralo::TrackingManager::state == tralo::TrackingManager::StateIdle;
            if (idle && !manager->IsWritingFiles()) break;
            if (step < PushingSteps) manager->pushEventToMessageQueue(EventText().c_str());
            longest.Step(*manager, StepMs);
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.PauseTiming();
        if (!manager->GetMessages().empty() &&
            manager->GetMessages().front()->id <= 3 + state.range(0))
            state.SkipWithError("the upload did not end with every message confirmed");
        manager.reset();
        tralo::ResetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION);
        state.ResumeTiming();
    }
    SetConnectivityProbe(nullptr);
    longest.Report(state);
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UploadLongestStep)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// The idle step that finds more than 200 messages in memory, over a main queue file with a
// backlog of range(0) MB: its rewrite copies the backlog; the longest step until the files are
// written and taken in is "longest_step_ms".
void BM_IdleRewriteLongestStep(benchmark::State& state) {
    TrackingFolder folder;
    // Offline: a run-out timer starts no upload.
    SetConnectivityProbe(AlwaysOffline);
    WriteQueueFile(folder.File(tralo::TrackingManager::MainQueueFile1), state.range(0));
    tralo::TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    const std::string full(tralo::TrackingManager::MaxMessageBytes - 1, 'x');
    LongestStep longest;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = manager.GetMessages().size();
             i <= tralo::TrackingManager::RewriteAboveMessages; ++i)
            manager.pushEventToMessageQueue(full.c_str());
        state.ResumeTiming();
        longest.Step(manager, StepMs);
        while (manager.IsWritingFiles()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            longest.Step(manager, StepMs);
        }
    }
    SetConnectivityProbe(nullptr);
    longest.Report(state);
}
BENCHMARK(BM_IdleRewriteLongestStep)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return RunWithPeerRatios(argc, argv,
                             {{"BM_PushEvent/20", "BM_PushEventDequePeer/20"},
                              {"BM_PushEvent/200", "BM_PushEventDequePeer/200"},
                              {"BM_PushEvent/2000", "BM_PushEventDequePeer/2000"},
                              {"BM_UpdateSaveFile/1", "BM_PlainCopyPeer/1"},
                              {"BM_UpdateSaveFile/10", "BM_PlainCopyPeer/10"},
                              {"BM_UpdateSaveFile/50", "BM_PlainCopyPeer/50"}});
}
