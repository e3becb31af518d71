#include "game/script/ScriptFunctions.h"

#include "game/script/LuaManager.h"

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

int IsSkipping(lua_State* state) {
    lua_pushboolean(state, worldHooks.isSkipping && worldHooks.isSkipping());
    return 1;
}

struct ScriptFunction {
    const char* name;
    LuaManager::Function function;
};

constexpr ScriptFunction GameScriptFunctions[] = {
    {"CleanCorpses", CleanCorpses},
    {"CleanHorses", CleanHorses},
    {"IsSkipping", IsSkipping},
};

} // namespace

void SetScriptWorldHooks(const ScriptWorldHooks& hooks) {
    worldHooks = hooks;
}

void RegisterScriptFunctions(LuaManager& host) {
    for (const ScriptFunction& entry : GameScriptFunctions)
        host.RegisterFunction(entry.name, entry.function);
}
