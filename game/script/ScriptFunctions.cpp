#include "game/script/ScriptFunctions.h"

#include "game/objects/LensFlare.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptPrelude.h"
#include "game/script/ScriptSkipping.h"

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
    lua_pushboolean(state, ScriptSkipping::IsRaised());
    return 1;
}

// Wait's first statement: the time is read and nothing else happens.
int OnWait(lua_State* state) {
    GetIntArg(state, 1);
    return 0;
}

int GetWaitTime(lua_State* state) {
    const LuaManager* host = LuaManager::Of(state);
    const int32_t time = GetIntArg(state, 1);
    lua_pushinteger(state, host ? host->GetWaitTime(time) : time);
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

constexpr ScriptFunction GameScriptFunctions[] = {
    {"CleanCorpses", CleanCorpses},
    {"CleanHorses", CleanHorses},
    {"IsSkipping", IsSkipping},
    {"SetDay", SetDay},
    {"SetNight", SetNight},
    {"IsDay", IsDay},
    {"OnWait", OnWait},
    {"GetWaitTime", GetWaitTime},
};

} // namespace

void SetScriptWorldHooks(const ScriptWorldHooks& hooks) {
    worldHooks = hooks;
}

void RegisterFunctionTable(LuaManager& host, std::span<const ScriptFunction> functions) {
    for (const ScriptFunction& entry : functions) host.RegisterFunction(entry.name, entry.function);
}

void RegisterScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, GameScriptFunctions);
    RegisterObjectScriptFunctions(host);
    RegisterSpawnAreaScriptFunctions(host);
    RegisterQuestScriptFunctions(host);
    RegisterItemScriptFunctions(host);
    host.LoadChunk(ScriptPrelude, "=prelude", true);
}
