// The script functions that give and use items, change and read the player's statistics, unlock
// achievements, pay out souls, change level, play level movies, ask for a save and lock or
// unlock lost-room doors and campsites.
#include "engine/core/CheckedFormat.h"
#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "engine/core/Saturate.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptGameplay.h"
#include "gui/FloatingTextManager.h"
#include "world/LevelMovie.h"

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <strings.h>

namespace {

// The floating text of freed souls: a format of the amount.
constexpr int32_t SoulsText = 734;

ItemDef* ItemArg(lua_State* state) {
    return dynamic_cast<ItemDef*>(GetEntityArg(state, 1));
}

bool IsStat(const char* name, const char* stat) {
    return name && strcasecmp(name, stat) == 0;
}

int CollectItem(lua_State* state) {
    ItemDef* item = ItemArg(state);
    Inventory* inventory = Inventory::GetInstance();
    if (item && inventory) inventory->AddItem(item, true, false);
    return 0;
}

int UseItem(lua_State* state) {
    ItemDef* item = ItemArg(state);
    const int32_t count = GetIntArg(state, 2);
    Inventory* inventory = Inventory::GetInstance();
    if (item && inventory) inventory->UseItem(item, count);
    return 0;
}

int GetItemCount(lua_State* state) {
    const Inventory* inventory = Inventory::GetInstance();
    lua_pushinteger(state, inventory ? inventory->GetItemCount(ItemArg(state)) : 0);
    return 1;
}

// Health through the player's own change (kept within its range, the HUD gauge animating);
// energy within its range, a gain restarting the refill period; experience through the rested
// pool. Other names change nothing.
int IncreaseStat(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    const int32_t amount = GetIntArg(state, 2);
    Player* player = Trigger::WorldPlayer();
    if (!player) return 0;
    if (IsStat(name, "health")) {
        player->Heal(float(amount));
    } else if (IsStat(name, "energy")) {
        const int64_t energy = int64_t(player->energy) + amount;
        player->energy =
            int32_t(std::max<int64_t>(0, std::min<int64_t>(energy, player->maxEnergy)));
        if (amount > 0) player->energyRefillMs = Player::EnergyRefillPeriodMs;
    } else if (IsStat(name, "experience")) {
        player->AddExperience(amount, true);
    }
    return 0;
}

int GetStatValue(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    const Player* player = Trigger::WorldPlayer();
    int32_t value = 0;
    if (player && IsStat(name, "health"))
        value = TruncateToInt32(player->health);
    else if (player && IsStat(name, "energy"))
        value = player->energy;
    else if (player && IsStat(name, "experience"))
        value = player->experience;
    lua_pushinteger(state, value);
    return 1;
}

int UnlockAchievement(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->UnlockByName(name);
    return 0;
}

// The coins always come; the text floats only when the table's format takes the amount.
int SpawnSouls(lua_State* state) {
    const Entity* entity = GetEntityArg(state, 1);
    const int32_t amount = GetIntArg(state, 2);
    if (Inventory* inventory = Inventory::GetInstance())
        inventory->AddMoney(amount, Inventory::Coins);
    const TextTable* texts = TextTable::GetInstance();
    const char* format = texts ? texts->GetText(SoulsText) : nullptr;
    FloatingTextManager* floating = FloatingTextManager::GetInstance();
    std::string text;
    if (!format || !floating || !CheckedFormat(text, format, "d", int(amount))) return 0;
    const Vec3* position = entity ? entity->GetPosition() : nullptr;
    floating->Spawn(PooledString(text.c_str()), position ? *position : Entity::ZeroVector,
                    FloatingTextManager::RiseLeft);
    return 0;
}

// The name becomes the path of the level file: a name that would leave the game's folder is
// refused.
int LoadLevel(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    if (!name || !*name || !IsSafeResourceName(PooledString(name))) {
        LogErrorPrintf("LoadLevel: level name \"%s\" refused\n", name ? name : "");
        return 0;
    }
    ScriptGameplay::Get().LoadLevel(name);
    return 0;
}

int TripFromTrigger(lua_State* state) {
    if (auto* trigger = dynamic_cast<Trigger*>(GetEntityArg(state, 1))) trigger->LoadTargetLevel();
    return 0;
}

int PlayMovie(lua_State* state) {
    LevelMovie* movie = GetMovieArg(state, 1);
    const bool loop = GetBoolArg(state, 2);
    lua_pushinteger(state, movie ? movie->Play(loop) : 0);
    return 1;
}

template <void (LevelMovie::*Operation)()>
int OnMovie(lua_State* state) {
    if (LevelMovie* movie = GetMovieArg(state, 1)) (movie->*Operation)();
    return 0;
}

int SaveGame(lua_State* /*state*/) {
    ScriptGameplay::Get().RequestProgressSave();
    return 0;
}

// Doors and campsites share the registry, by the text index of their "Name".
int SetLockByName(lua_State* state) {
    const Entity* entity = GetEntityArg(state, 1);
    const bool visited = GetBoolArg(state, 2);
    LostRoomRegistry* registry = LostRoomRegistry::GetInstance();
    if (entity && registry) registry->SetLocked(LostRoomRegistry::DoorIdOf(*entity), !visited);
    return 0;
}

constexpr ScriptFunction ItemFunctions[] = {
    {"CollectItem", CollectItem},
    {"UseItem", UseItem},
    {"GetItemCount", GetItemCount},
    {"IncreaseStat", IncreaseStat},
    {"GetStatValue", GetStatValue},
    {"UnlockAchievement", UnlockAchievement},
    {"SpawnSouls", SpawnSouls},
    {"LoadLevel", LoadLevel},
    {"TripFromTrigger", TripFromTrigger},
    {"PlayMovie", PlayMovie},
    {"StopMovie", OnMovie<&LevelMovie::Stop>},
    {"PauseMovie", OnMovie<&LevelMovie::Pause>},
    {"ResumeMovie", OnMovie<&LevelMovie::Resume>},
    {"SaveGame", SaveGame},
    {"SetLockLostRoomDoor", SetLockByName},
    {"SetLockCampsite", SetLockByName},
};

} // namespace

void RegisterItemScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, ItemFunctions);
}
