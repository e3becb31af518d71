#pragma once
// Runs the engine's and a peer library's answer to the same questions in alternating batches
// inside one benchmark, so that both meet the same machine load, and reports the time of each
// per question and their ratio (engine over peer: below 1 the engine is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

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
