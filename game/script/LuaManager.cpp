#include "game/script/LuaManager.h"

#include "engine/core/Log.h"
#include "engine/core/Memory.h"

#include <lua.hpp>

namespace {

// The os functions a script may use: reading the time and formatting it.
constexpr const char* AllowedOsFunctions[] = {"time", "clock", "date"};
// Base functions that read files.
constexpr const char* RemovedBaseFunctions[] = {"dofile", "loadfile"};

// Every block of the state comes from the engine's heap.
void* Allocate(void* /*userData*/, void* block, size_t oldSize, size_t newSize) {
    return MemReallocRaw(block, oldSize, newSize);
}

int OnPanic(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    LogErrorPrintf("LuaManager: unprotected script error: %s", message ? message : "(no message)");
    return 0;
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name) {
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

// The error value of a failed load or call, popped; not every error is a string.
void LogScriptFailure(lua_State* state, const char* chunkName, const char* stage) {
    const char* message = lua_tostring(state, -1);
    LogErrorPrintf("LuaManager: script \"%s\" failed to %s: %s", chunkName, stage,
                   message ? message : "(error is not a string)");
    lua_pop(state, 1);
}

} // namespace

LuaManager::LuaManager() {
    state = lua_newstate(Allocate, nullptr);
    if (!state) {
        LogErrorPrintf("LuaManager: out of memory creating the script state");
        return;
    }
    lua_atpanic(state, OnPanic);
    OpenLibraries();
}

LuaManager::~LuaManager() {
    if (state) lua_close(state);
}

void LuaManager::OpenLibraries() {
    OpenLibrary(state, luaopen_base, ""); // also opens coroutine
    OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    for (const char* name : RemovedBaseFunctions) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }

    // The full os library, then a table of the allowed functions in its place.
    OpenLibrary(state, luaopen_os, LUA_OSLIBNAME);
    lua_getglobal(state, LUA_OSLIBNAME);
    lua_newtable(state);
    for (const char* name : AllowedOsFunctions) {
        lua_getfield(state, -2, name);
        lua_setfield(state, -2, name);
    }
    lua_setglobal(state, LUA_OSLIBNAME);
    lua_pop(state, 1);
}

void LuaManager::RegisterFunction(const char* name, Function function) {
    if (!state) return;
    lua_register(state, name, function);
}

bool LuaManager::RunChunk(std::string_view text, const char* chunkName) {
    if (!state) return false;
    // Precompiled chunks are not checked by the 5.1 loader well enough to be taken from data.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        LogErrorPrintf("LuaManager: script \"%s\" is precompiled, not script text", chunkName);
        return false;
    }
    if (luaL_loadbuffer(state, text.data(), text.size(), chunkName) != 0) {
        LogScriptFailure(state, chunkName, "compile");
        return false;
    }
    if (lua_pcall(state, 0, 0, 0) != 0) {
        LogScriptFailure(state, chunkName, "run");
        return false;
    }
    return true;
}

void LuaManager::UpdateThreads() {}

bool LuaManager::AnyThreadActive() const {
    return false;
}

void LuaManager::SaveGlobals(WritableStream& /*stream*/) {}

void LuaManager::LoadGlobals(Stream& /*stream*/) {}

void LuaManager::CollectGarbage(LuaManager* host) {
    if (host && host->state) lua_gc(host->state, LUA_GCCOLLECT, 0);
}

size_t LuaManager::GetMemoryUse() const {
    if (!state) return 0;
    return size_t(lua_gc(state, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(state, LUA_GCCOUNTB, 0));
}
