#pragma once
// The game's script functions: the C functions every level script can call by name.
// RegisterScriptFunctions makes each a global of a host's state.
class LuaManager;

// The world's side of the script functions that act on the level in play. The world fills
// them in while it runs a level; a function left empty makes its script call do nothing (and
// "IsSkipping" answer false).
struct ScriptWorldHooks {
    void (*hideCharacters)() = nullptr; // "CleanCorpses"
    void (*hideVehicles)() = nullptr;   // "CleanHorses"
    bool (*isSkipping)() = nullptr;     // "IsSkipping"
};

// Replaces the hooks; ScriptWorldHooks{} empties them.
void SetScriptWorldHooks(const ScriptWorldHooks& hooks);

void RegisterScriptFunctions(LuaManager& host);
