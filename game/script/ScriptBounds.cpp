#include "game/script/ScriptBounds.h"

#include "engine/core/Log.h"
#include "engine/core/Memory.h"

#include <lua.hpp>

namespace {

ScriptLimits defaultLimits;

} // namespace

const ScriptLimits& GetDefaultScriptLimits() {
    return defaultLimits;
}

void SetDefaultScriptLimits(const ScriptLimits& limits) {
    defaultLimits = limits;
}

void* ScriptBounds::Allocate(void* userData, void* block, size_t oldSize, size_t newSize) {
    auto* bounds = static_cast<ScriptBounds*>(userData);
    if (newSize == 0) {
        if (block) {
            MemFree(block);
            bounds->bytes -= oldSize;
        }
        return nullptr;
    }
    // Lua passes an old size of 0 with a null block.
    if (newSize > oldSize && bounds->depth > 0 &&
        bounds->bytes - oldSize + newSize > bounds->limits.memoryLimit) {
        if (!bounds->refused)
            LogErrorPrintf("LuaManager: a script reached the memory limit of %zu bytes",
                           bounds->limits.memoryLimit);
        bounds->refused = true;
        return nullptr;
    } // Lua raises its memory error inside the script's protected run
    void* grown = MemReallocRaw(block, oldSize, newSize);
    if (grown) bounds->bytes = bounds->bytes - oldSize + newSize;
    return grown;
}

ScriptBounds* ScriptBounds::Of(lua_State* state) {
    void* userData = nullptr;
    lua_getallocf(state, &userData);
    return static_cast<ScriptBounds*>(userData);
}

void ScriptBounds::Arm(lua_State* state) {
    lua_sethook(state, CountHook, LUA_MASKCOUNT, HookInterval);
}

void ScriptBounds::Enter() {
    if (depth++ == 0) {
        executed = 0;
        spent = false;
    }
}

void ScriptBounds::Leave() {
    --depth;
}

bool ScriptBounds::ChargeWork(uint64_t units) {
    if (spent) return false;
    executed += units;
    if (executed <= limits.instructionBudget) return true;
    spent = true;
    LogErrorPrintf("LuaManager: a script ran past its budget of %u instructions and ends",
                   limits.instructionBudget);
    return false;
}

void ScriptBounds::CountHook(lua_State* state, lua_Debug* /*debug*/) {
    ScriptBounds* bounds = Of(state);
    if (!bounds || bounds->depth == 0) return;
    if (!bounds->spent) {
        // A thread re-armed by an earlier run counts by the interval again.
        const int interval = lua_gethookcount(state);
        if (interval != HookInterval) Arm(state);
        bounds->executed += uint64_t(interval);
        if (bounds->executed <= bounds->limits.instructionBudget) return;
        bounds->spent = true;
        LogErrorPrintf("LuaManager: a script ran past its budget of %u instructions and ends",
                       bounds->limits.instructionBudget);
    }
    // Every further instruction of the run raises the error again.
    lua_sethook(state, CountHook, LUA_MASKCOUNT, 1);
    luaL_error(state, "instruction budget spent");
}
