/*
 * Registers tables of C functions on a host and runs the prelude chunk there. The two world calls
 * look up one process-wide hook set when called, so SetScriptWorldHooks takes effect without
 * registering again.
 */
#include "game/script/ScriptFunctions.h"

#include "game/script/LuaManager.h"
#include "game/script/ScriptPrelude.h"

#include <lua.hpp>

namespace {

ScriptWorldHooks worldHooks;

int CleanCorpses(lua_State* /*state*/) {
    if (worldHooks.hideCharacters) worldHooks.hideCharacters();
    return 0;
}

int CleanHorses(lua_State* /*state*/) {
    if (worldHooks.hideVehicles) worldHooks.hideVehicles();
    return 0;
}

constexpr ScriptFunction WorldScriptFunctions[] = {
    {"CleanCorpses", CleanCorpses},
    {"CleanHorses", CleanHorses},
};

} // namespace

void SetScriptWorldHooks(const ScriptWorldHooks& hooks) {
    // Copies both pointers, so the caller's struct need not outlive the call.
    worldHooks = hooks;
}

void RegisterFunctionTable(LuaManager& host, std::span<const ScriptFunction> functions) {
    for (const ScriptFunction& entry : functions) host.RegisterFunction(entry.name, entry.function);
}

void RegisterWorldScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, WorldScriptFunctions);
}

void RunScriptPrelude(LuaManager& host) {
    host.LoadChunk(ScriptPrelude, "=prelude", true);
}
