// Hostile level scripts against the script host's one budget per logic step: each case runs as
// script threads, a step at a time, until its threads end or a number of steps pass; the
// counters are its longest step's CPU time and the instructions that step charged. With the
// default limits no step may take much more than the budget's 5 ms.
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"
#include "world/Entity.h"

#include "bench/ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int MaxSteps = 20;

struct HostileCase {
    const char* body;
    int threads;
};

// The longest of the measured calls: its CPU time and the instructions its step charged.
struct LongestStep {
    double ms = 0;
    uint64_t instructions = 0;

    template <class Run>
    void Measure(LuaManager& host, Run run) {
        const double start = ThreadCpuMs();
        run();
        const double took = ThreadCpuMs() - start;
        if (took <= ms) return;
        ms = took;
        instructions = host.GetBounds().GetExecuted();
    }
    void Report(benchmark::State& state) const {
        state.counters["longest_step_ms"] = ms;
        state.counters["its_instructions"] = double(instructions);
    }
};

void LongestScriptStep(benchmark::State& state, HostileCase hostile) {
    LongestStep longest;
    for (auto _ : state) {
        state.PauseTiming();
        LuaManager host;
        RegisterScriptFunctions(host);
        host.RunChunk(std::string("function hostile() ") + hostile.body + " end", "bench");
        state.ResumeTiming();
        // The threads start in a step, as a level's events start them.
        longest.Measure(host, [&] {
            host.BeginStep();
            for (int i = 0; i < hostile.threads; ++i)
                host.StartThread(host.GetFunctionRef("hostile"));
        });
        for (int step = 0; step < MaxSteps && host.AnyThreadActive(); ++step) {
            longest.Measure(host, [&] {
                host.BeginStep();
                host.UpdateThreads();
            });
        }
    }
    longest.Report(state);
}

// A flush of an entity whose thread works without end: one call, under its own ceiling.
void FlushOfANeverEndingThread(benchmark::State& state) {
    LongestStep longest;
    for (auto _ : state) {
        state.PauseTiming();
        LuaManager host;
        RegisterScriptFunctions(host);
        Entity owner;
        host.SetThis(&owner);
        host.RunChunk("function busy() while true do for i = 1, 100000 do end Wait(0) end end",
                      "bench");
        host.BeginStep();
        host.StartThread(host.GetFunctionRef("busy"));
        state.ResumeTiming();
        longest.Measure(host, [&] { host.FlushThreadsOf(&owner); });
    }
    longest.Report(state);
}
BENCHMARK(FlushOfANeverEndingThread)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(LongestScriptStep, Loop, HostileCase{"while true do end", 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongestScriptStep, XpcallHandlerLoop,
                  HostileCase{"xpcall(function() while true do end end, "
                              "function() while true do end end)",
                              1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongestScriptStep, Varargs,
                  HostileCase{"local function g(n, ...) if n == 0 then return end "
                              "return g(n - 1, 1, ...) end g(300000)",
                              1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongestScriptStep, BacktrackingPattern,
                  HostileCase{"string.find(('x'):rep(5000), '.-.-.-.-b')", 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongestScriptStep, NestedPatternByGfind,
                  HostileCase{"for w in string.gfind(('a'):rep(100), ('a*'):rep(300000)) do end",
                              1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongestScriptStep, FiftyBusyThreads,
                  HostileCase{"while true do for i = 1, 100000 do end Wait(0) end",
                              int(LuaManager::SlotCount)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongestScriptStep, Collector,
                  HostileCase{"collectgarbage('setpause', 0) local t = {} "
                              "for i = 1, 1e6 do t[i] = {} end",
                              1})
    ->Unit(benchmark::kMillisecond);

} // namespace
