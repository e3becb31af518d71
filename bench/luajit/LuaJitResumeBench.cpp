// The peer of the script host's resume loop on LuaJIT: a program of its own, built against
// LuaJIT's headers only (LuaHostBench's BareLuaResumeFifty is the same loop on Lua 5.1).
#include "bench/luajit/ResumeLoop.h"

namespace {

void LuaJitResumeFifty(benchmark::State& state) {
    ResumeFiftyWaitingCoroutines(state);
}
BENCHMARK(LuaJitResumeFifty);

} // namespace
