#pragma once
// Two ways to set the engine against a peer. The first is a main for benchmarks that measure the
// engine against a peer: it runs them as the library's own main does, then prints, for each pair of
// runs, the engine's CPU time over the peer's (the medians when repetitions run). Pairs name runs
// as the console shows them, without the aggregate suffix ("FindPathNodes/side:10",
// "BoostAstarSearch/side:10"); a pair with a run that did not happen (filtered out or skipped)
// prints nothing.
//
// The second, peer_ratio::Measure, runs the engine's and the peer's answer to the same questions
// in alternating batches inside one benchmark, so that both meet the same machine load, and
// reports the time of each per question and their ratio (engine over peer: below 1 the engine
// is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

struct PeerPair {
    std::string ours;
    std::string peer;
};

class PeerRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own main does by default.
    explicit PeerRatioReporter(std::vector<PeerPair> pairs)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
          pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A median outranks the single runs it summarises.
            std::pair<double, bool>& held = cpuSeconds[run.run_name.str()];
            if (aggregate || !held.second) held = {seconds, aggregate};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const PeerPair& pair : pairs) {
            auto ours = cpuSeconds.find(pair.ours), peer = cpuSeconds.find(pair.peer);
            if (ours == cpuSeconds.end() || peer == cpuSeconds.end() || peer->second.first <= 0)
                continue;
            std::printf("ratio %-40s / %-40s %6.2fx\n", pair.ours.c_str(), pair.peer.c_str(),
                        ours->second.first / peer->second.first);
        }
        std::fflush(stdout);
    }

private:
    std::vector<PeerPair> pairs;
    std::map<std::string, std::pair<double, bool>> cpuSeconds; // CPU seconds, from a median
};

inline int RunWithPeerRatios(int argc, char** argv, std::vector<PeerPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PeerRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

namespace peer_ratio {

// Questions per batch: long enough for the clock, short enough to interleave finely.
constexpr int Batch = 64;

// engine (i) and peer (i) answer question i; both see the same i in the same order.
template <class Engine, class Peer>
void Measure(benchmark::State& state, Engine&& engine, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, peerTime{};
    int64_t next = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int k = 0; k < Batch; ++k) engine(next + k);
        const auto middle = Clock::now();
        for (int k = 0; k < Batch; ++k) peer(next + k);
        const auto end = Clock::now();
        engineTime += middle - start;
        peerTime += end - middle;
        next += Batch;
    }
    const double engineNs = std::chrono::duration<double, std::nano>(engineTime).count();
    const double peerNs = std::chrono::duration<double, std::nano>(peerTime).count();
    const double count = double(next > 0 ? next : 1);
    state.counters["engine_ns"] = engineNs / count;
    state.counters["peer_ns"] = peerNs / count;
    state.counters["ratio"] = peerNs > 0.0 ? engineNs / peerNs : 0.0;
    state.SetItemsProcessed(next);
}

} // namespace peer_ratio
