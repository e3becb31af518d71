#pragma once
// The frame of the game's script functions, the C functions every level script can call by
// name: a family's table registers through RegisterFunctionTable. The families that act on the
// game's rules live above the host, in game/level (GameScriptFunctions.h).
#include "game/script/LuaManager.h"

#include <span>

// One game function under its script name.
struct ScriptFunction {
    const char* name;
    LuaManager::Function function;
};

// Registers every function of a family.
void RegisterFunctionTable(LuaManager& host, std::span<const ScriptFunction> functions);

// The world's side of the script functions that act on the level in play. The world fills
// them in while it runs a level; a function left empty makes its script call do nothing.
struct ScriptWorldHooks {
    void (*hideCharacters)() = nullptr; // "CleanCorpses"
    void (*hideVehicles)() = nullptr;   // "CleanHorses"
};

// Replaces the hooks; ScriptWorldHooks{} empties them.
void SetScriptWorldHooks(const ScriptWorldHooks& hooks);

// Registers "CleanCorpses" and "CleanHorses", which act through the hooks above.
void RegisterWorldScriptFunctions(LuaManager& host);
// Runs the prelude (ScriptPrelude.h) on the host, once every function is registered.
void RunScriptPrelude(LuaManager& host);
