#pragma once
// The resume loop that the script host's benchmark and its LuaJIT peer both measure: 50
// coroutines resumed once each, yielding 0. Each program includes it with its own Lua headers.
#include <benchmark/benchmark.h>
#include <lua.hpp>

inline void ResumeFiftyWaitingCoroutines(benchmark::State& state) {
    constexpr int WaitingThreads = 50;
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    luaL_dostring(lua, "function waits() while true do coroutine.yield(0) end end");
    lua_State* threads[WaitingThreads];
    for (lua_State*& thread : threads) {
        thread = lua_newthread(lua);
        luaL_ref(lua, LUA_REGISTRYINDEX);
        lua_getglobal(thread, "waits");
        lua_resume(thread, 0);
        lua_settop(thread, 0);
    }
    for (auto _ : state) {
        for (lua_State* thread : threads) {
            lua_resume(thread, 0);
            benchmark::DoNotOptimize(lua_tointeger(thread, 1));
            lua_settop(thread, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * WaitingThreads);
    lua_close(lua);
}
