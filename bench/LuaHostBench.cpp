// The level script host: one logic step of 50 waiting threads, starting a thread, a game
// function called from a script against the same work in Lua, saving 1,000 globals, and the
// pattern functions over a short text against the stock ones. The resume loop itself, on the
// bare Lua 5.1 API, is the baseline of the LuaJIT peer (LuaJitResumeBench, a program of its own:
// the two Lua headers cannot meet in one file).
#include "bench/luajit/ResumeLoop.h"
#include "engine/core/MemoryStream.h"
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

constexpr int WaitingThreads = 50;
constexpr int CallsPerRun = 1000;
constexpr int SavedGlobals = 1000;

void UpdateFiftyWaitingThreads(benchmark::State& state) {
    LuaManager host;
    RegisterScriptFunctions(host);
    host.RunChunk("function waits() while true do Wait(0) end end", "bench");
    for (int i = 0; i < WaitingThreads; ++i) host.StartThread(host.GetFunctionRef("waits"));
    // A step of its own each time, as the World runs them: a spent budget would resume nothing.
    for (auto _ : state) {
        host.BeginStep();
        host.UpdateThreads();
    }
    state.SetItemsProcessed(state.iterations() * WaitingThreads);
}
BENCHMARK(UpdateFiftyWaitingThreads);

// The same loop on the bare API.
void BareLuaResumeFifty(benchmark::State& state) {
    ResumeFiftyWaitingCoroutines(state);
}
BENCHMARK(BareLuaResumeFifty);

void StartThread(benchmark::State& state) {
    LuaManager host;
    RegisterScriptFunctions(host);
    host.RunChunk("function quick() n = (n or 0) + 1 end", "bench");
    const int32_t ref = host.GetFunctionRef("quick");
    for (auto _ : state) benchmark::DoNotOptimize(host.StartThread(ref));
}
BENCHMARK(StartThread);

// A game function (GetWaitTime) against a Lua function doing the same sum, each called from a
// script loop.
void CallFromScript(benchmark::State& state, const char* function) {
    LuaManager host;
    RegisterScriptFunctions(host);
    host.RunChunk("function LuaWaitTime(t) return 40 * math.floor(t / 40) + 40 end "
                  "function Loop(useNative) local f = useNative == 1 and GetWaitTime or "
                  "LuaWaitTime local s = 0 for i = 1, " +
                      std::to_string(CallsPerRun) + " do s = s + f(i) end return s end",
                  "bench");
    const ScriptArg native = ScriptArg::Int(std::string(function) == "native" ? 1 : 0);
    for (auto _ : state) benchmark::DoNotOptimize(host.CallFunction("Loop", 1, &native));
    state.SetItemsProcessed(state.iterations() * CallsPerRun);
}
BENCHMARK_CAPTURE(CallFromScript, Native, "native");
BENCHMARK_CAPTURE(CallFromScript, Lua, "lua");

void SaveThousandGlobals(benchmark::State& state) {
    LuaManager host;
    host.RunChunk("for i = 1, " + std::to_string(SavedGlobals) +
                      " do local k = i % 4 local name = 'global' .. i "
                      "if k == 0 then _G[name] = i elseif k == 1 then _G[name] = 'text' .. i "
                      "elseif k == 2 then _G[name] = true else _G[name] = {i, 'x'} end end",
                  "bench");
    for (auto _ : state) {
        MemoryStream out;
        host.SaveGlobals(out);
        benchmark::DoNotOptimize(out.SpanSize());
    }
    state.SetItemsProcessed(state.iterations() * SavedGlobals);
}
BENCHMARK(SaveThousandGlobals);

// A level's find and gsub over a text of about 1 KB, in the host (the bounded matcher) and in a
// plain state with the stock string library.
constexpr const char* PatternScript =
    "text = string.rep('The quick brown fox jumps over the lazy dog. ', 23) .. 'score=42' "
    "function Find() local _, _, key, value = string.find(text, '(%w+)=(%d+)') return value end "
    "function Gsub() local _, count = string.gsub(text, '%a+', '<%0>') return count end "
    "function Bytes() return #text end";

int CallGlobal(lua_State* state, const char* function) {
    lua_getglobal(state, function);
    lua_call(state, 0, 1);
    const auto result = int(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return result;
}

void PatternOverText(benchmark::State& state, const char* function) {
    LuaManager host;
    host.RunChunk(PatternScript, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(host.CallFunction(function));
    state.SetBytesProcessed(state.iterations() * int64_t(host.CallFunction("Bytes")));
}
BENCHMARK_CAPTURE(PatternOverText, Find, "Find");
BENCHMARK_CAPTURE(PatternOverText, Gsub, "Gsub");

void StockPatternOverText(benchmark::State& state, const char* function) {
    lua_State* plain = luaL_newstate();
    luaL_openlibs(plain);
    luaL_dostring(plain, PatternScript);
    for (auto _ : state) benchmark::DoNotOptimize(CallGlobal(plain, function));
    state.SetBytesProcessed(state.iterations() * int64_t(CallGlobal(plain, "Bytes")));
    lua_close(plain);
}
BENCHMARK_CAPTURE(StockPatternOverText, Find, "Find");
BENCHMARK_CAPTURE(StockPatternOverText, Gsub, "Gsub");

} // namespace
