#pragma once
// The game's script functions: the C functions every level script can call by name.
// RegisterScriptFunctions makes each a global of a host's state, then runs the prelude
// (ScriptPrelude.h). The families live in files of their own and register through it.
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

void RegisterScriptFunctions(LuaManager& host);
// The objects, movement, animation and clip family (ObjectScriptFunctions.cpp).
void RegisterObjectScriptFunctions(LuaManager& host);
// The spawn-area family (SpawnAreaScriptFunctions.cpp).
void RegisterSpawnAreaScriptFunctions(LuaManager& host);
// The dialogs, messages, tutorials, minigames and control switches (DialogScriptFunctions.cpp).
void RegisterDialogScriptFunctions(LuaManager& host);
// The camera, cinematic, fade, waiting and world-visuals family (CameraScriptFunctions.cpp).
void RegisterCameraScriptFunctions(LuaManager& host);
// The sound and music family (SoundScriptFunctions.cpp).
void RegisterSoundScriptFunctions(LuaManager& host);
// The characters, AI, driving and weapons family (CharacterScriptFunctions.cpp).
void RegisterCharacterScriptFunctions(LuaManager& host);
// The quest, race and route family (QuestScriptFunctions.cpp).
void RegisterQuestScriptFunctions(LuaManager& host);
// The item, statistics, achievement, level, movie and saving family (ItemScriptFunctions.cpp).
void RegisterItemScriptFunctions(LuaManager& host);
