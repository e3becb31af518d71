#pragma once
// Benchmarks whose work runs on two threads at once (a server or a rasteriser beside the thread
// measured) mean nothing when both share one core, as under `taskset -c N`: they skip, saying so.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <string>

// False, with the benchmark skipped and the reason given, when fewer than two cores are ours.
inline bool HasTwoCores(benchmark::State& state, const char* otherThread) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) >= 2) return true;
    state.SkipWithError(("needs two cores (" + std::string(otherThread) +
                         " runs beside the measured thread): pin to two, e.g. taskset -c N,M")
                            .c_str());
    return false;
}
