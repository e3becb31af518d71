#pragma once
// The game's script functions by family, each in a file of its own beside this one.
// RegisterScriptFunctions makes every one a global of a host's state, then runs the prelude.
#include "game/script/ScriptFunctions.h"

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
