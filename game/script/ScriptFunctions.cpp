#include "game/script/ScriptFunctions.h"

#include "game/objects/LensFlare.h"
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

// Day and night are the level's lens flare's flag; without a flare it is day and stays so.
int SetDay(lua_State* /*state*/) {
    if (LensFlare* flare = LensFlare::GetInstance()) flare->SetDaytime(true);
    return 0;
}

int SetNight(lua_State* /*state*/) {
    if (LensFlare* flare = LensFlare::GetInstance()) flare->SetDaytime(false);
    return 0;
}

int IsDay(lua_State* state) {
    const LensFlare* flare = LensFlare::GetInstance();
    lua_pushboolean(state, !flare || flare->IsDay());
    return 1;
}

struct ScriptFunction {
    const char* name;
    LuaManager::Function function;
};

constexpr ScriptFunction GameScriptFunctions[] = {
    {"CleanCorpses", CleanCorpses}, {"CleanHorses", CleanHorses},
    {"IsSkipping", IsSkipping},     {"SetDay", SetDay},
    {"SetNight", SetNight},         {"IsDay", IsDay},
};

} // namespace

void SetScriptWorldHooks(const ScriptWorldHooks& hooks) {
    worldHooks = hooks;
}

void RegisterScriptFunctions(LuaManager& host) {
    for (const ScriptFunction& entry : GameScriptFunctions)
        host.RegisterFunction(entry.name, entry.function);
}
