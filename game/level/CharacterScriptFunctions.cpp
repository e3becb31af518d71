// The script functions that kill and revive characters, switch and direct their AI, put the
// player and the other characters on and off their mounts and handle weapons. A character is an
// entity of type npc, player or vehicle; natives that need one leave other entities alone, and
// the ones that take a group apply to its members in order.
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/Interactible.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/objects/Trigger.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptSkipping.h"
#include "world/LevelGroup.h"
#include "world/World.h"

#include <lua.hpp>

namespace {

// The action a called horse plays as it arrives beside the player.
constexpr int32_t CalledHorseAction = 1;

Actor* AsCharacter(Entity* entity) {
    return IsCharacter(entity) ? dynamic_cast<Actor*>(entity) : nullptr;
}

Actor* GetCharacterArg(lua_State* state, int index) {
    return AsCharacter(GetEntityArg(state, index));
}

// A missing argument gives fallback; a present one reads as a flag.
bool GetOptionalBoolArg(lua_State* state, int index, bool fallback) {
    return lua_isnoneornil(state, index) ? fallback : GetBoolArg(state, index);
}

// "Kill" (entity or group, instant): a character dies by the script's hand, or with instant
// (a Lua boolean only) is only asked to die by its own update; a spawn area kills what it
// spawned.
int Kill(lua_State* state) {
    const bool instant = lua_isboolean(state, 2) && lua_toboolean(state, 2);
    ForEntityOrGroup(state, 1, [&](Entity* entity) {
        if (Actor* character = AsCharacter(entity)) {
            if (instant) {
                character->pendingDeath = true;
                return;
            }
            character->killedByScript = true;
            character->Die(Actor::DieByState);
        } else if (auto* area = dynamic_cast<NPCSpawnArea*>(entity)) {
            area->Kill(instant);
        }
    });
    return 0;
}

bool IsDown(const Actor& character) {
    return character.IsDying() || character.IsDead();
}

// "IsDead": an entity by its death flags (anything but a character is alive); a group while no
// character of it lives; nothing found counts as dead.
int IsDead(lua_State* state) {
    bool dead = true;
    if (Entity* entity = GetEntityArg(state, 1)) {
        const Actor* character = AsCharacter(entity);
        dead = character && IsDown(*character);
    } else if (LevelGroup* group = GetGroupArg(state, 1)) {
        for (Entity* member : group->members)
            if (const Actor* character = AsCharacter(member); character && !IsDown(*character))
                dead = false;
    }
    lua_pushboolean(state, dead);
    return 1;
}

int Resurrect(lua_State* state) {
    ForEntityOrGroup(state, 1, [](Entity* entity) {
        if (Actor* character = AsCharacter(entity))
            character->Revive();
        else if (auto* interactible = dynamic_cast<Interactible*>(entity))
            interactible->Restore();
    });
    return 0;
}

// "AIEnable" and "AIDisable": an AI character, or every NPC of a group.
template <bool On>
int SetAiEnabled(lua_State* state) {
    if (Entity* entity = GetEntityArg(state, 1)) {
        if (auto* character = dynamic_cast<AICharacter*>(AsCharacter(entity)))
            character->SetAiEnabled(On);
    } else if (LevelGroup* group = GetGroupArg(state, 1)) {
        for (Entity* member : group->members)
            if (auto* npc = dynamic_cast<Npc*>(member)) npc->SetAiEnabled(On);
    }
    return 0;
}

// The follow target of a character: its AI follows (null: back to idle), the player's
// controller keeps it.
void SetFollowTarget(Actor& character, Entity* target) {
    if (auto* ai = dynamic_cast<AICharacter*>(&character)) {
        ai->FollowEntity(target);
    } else if (auto* controller = dynamic_cast<PlayerController*>(character.controller)) {
        controller->followTarget = target;
    }
}

int AIFollow(lua_State* state) {
    Actor* character = GetCharacterArg(state, 1);
    Entity* target = GetEntityArg(state, 2);
    if (character && target) SetFollowTarget(*character, target);
    return 0;
}

int AIStopFollow(lua_State* state) {
    if (Actor* character = GetCharacterArg(state, 1)) SetFollowTarget(*character, nullptr);
    return 0;
}

// "_AIStartDriving" (character, vehicle, instant = true): seated at once when instant or while
// skipping, else an AI character walks to the vehicle and gets on. A dying or dead one stays
// where it lies.
int AIStartDriving(lua_State* state) {
    Actor* character = GetCharacterArg(state, 1);
    auto* vehicle = dynamic_cast<Vehicle*>(GetEntityArg(state, 2));
    const bool instant = GetOptionalBoolArg(state, 3, true);
    if (!character || !vehicle || character->IsRiding() || character->IsDying() ||
        character->IsDead())
        return 0;
    if (instant || ScriptSkipping::IsRaised())
        character->OnMounted(vehicle);
    else if (auto* ai = dynamic_cast<AICharacter*>(character))
        ai->StartDriving(vehicle);
    return 0;
}

// "_AIStopDriving" (character, vehicle, instant = true): off at once, or by the get-off
// animation on a free side.
int AIStopDriving(lua_State* state) {
    Actor* character = GetCharacterArg(state, 1);
    const bool instant = GetOptionalBoolArg(state, 3, true);
    if (!character || !character->IsRiding()) return 0;
    if (instant)
        character->OnDismounted();
    else
        Rider::GetOffToSide(character, false, false);
    return 0;
}

// A character that is not there counts as driving, so that a script waiting for it to get off
// keeps waiting rather than going on.
int AIIsDriving(lua_State* state) {
    const Actor* character = GetCharacterArg(state, 1);
    lua_pushboolean(state, !character || character->IsRiding());
    return 1;
}

// An NPC without template properties has nothing to offer and stays closed.
int SetNPCInteractionEnabled(lua_State* state) {
    if (auto* npc = dynamic_cast<Npc*>(GetCharacterArg(state, 1)))
        npc->interactionEnabled = GetBoolArg(state, 2) && npc->HasTemplateProperties();
    return 0;
}

int ForceMove(lua_State* state) {
    ForEntityOrGroup(state, 1, [](Entity* entity) {
        if (auto* character = dynamic_cast<AICharacter*>(AsCharacter(entity)))
            character->SetForceMove();
    });
    return 0;
}

int EnableGlobalAI(lua_State* state) {
    AICharacter::globalAiEnabled = GetBoolArg(state, 1);
    return 0;
}

// The player's horse, brought to the player and made ready to be ridden.
Vehicle* CallHorseToPlayer(PlayerController& controller, const Player& player) {
    Vehicle* horse = controller.GetOrCallHorse();
    if (!horse) return nullptr;
    horse->SetPosition(player.GetNodePosition());
    horse->SetRotation(player.GetNodeRotation());
    horse->ResetMotion();
    horse->PlayAction(CalledHorseAction);
    horse->SetHidden(false);
    horse->SetEnabled(true);
    return horse;
}

// "_StartDriving" ([vehicle], instant = true): the player gets on the named vehicle, or on its
// horse called to its side; without instant by the get-on animation.
int StartDriving(lua_State* state) {
    PlayerController* controller = PlayerController::GetInstance();
    Player* player = Trigger::WorldPlayer();
    if (!controller || !player) return 0;
    const int type = lua_type(state, 1);
    const bool named = type == LUA_TSTRING || type == LUA_TNUMBER || type == LUA_TLIGHTUSERDATA;
    // The prelude passes (nil, instant); a script may also give the flag alone.
    const bool instant = GetOptionalBoolArg(state, type == LUA_TBOOLEAN ? 1 : 2, true);
    Vehicle* vehicle = named ? dynamic_cast<Vehicle*>(GetEntityArg(state, 1))
                             : CallHorseToPlayer(*controller, *player);
    if (vehicle) controller->MountVehicle(vehicle, !instant, false);
    return 0;
}

int StopDriving(lua_State* state) {
    PlayerController* controller = PlayerController::GetInstance();
    Player* player = Trigger::WorldPlayer();
    if (!controller || !player || !player->IsRiding()) return 0;
    controller->DismountAndReset(!GetOptionalBoolArg(state, 1, true));
    player->inputStrength = 0.0f;
    player->inputDirection = Vec3{};
    return 0;
}

// "IsDriving" and "IsPlayerDriving".
int IsDriving(lua_State* state) {
    const Player* player = Trigger::WorldPlayer();
    lua_pushboolean(state, player && player->IsRiding());
    return 1;
}

template <bool Outside>
int SetCameraSide(lua_State* /*state*/) {
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->SetOutsideCamera(Outside);
    return 0;
}

int EnableAimMode(lua_State* state) {
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->SetAimMode(GetBoolArg(state, 1));
    return 0;
}

template <bool Holstered>
int SetHolstered(lua_State* state) {
    if (Actor* character = GetCharacterArg(state, 1)) character->SetHolstered(Holstered);
    return 0;
}

// A scripted shot at nothing, which spends no round.
int ShootWeapon(lua_State* state) {
    Actor* character = GetCharacterArg(state, 1);
    if (!character) return 0;
    const bool consumes = character->consumesAmmo;
    character->consumesAmmo = false;
    character->FireNow(nullptr, false);
    character->consumesAmmo = consumes;
    return 0;
}

const WeaponDef* GetWeaponDefArg(lua_State* state, int index) {
    return dynamic_cast<const WeaponDef*>(GetEntityArg(state, index));
}

int EquipWeapon(lua_State* state) {
    Actor* character = GetCharacterArg(state, 1);
    const WeaponDef* weapon = GetWeaponDefArg(state, 2);
    if (!character || !weapon) return 0;
    if (const int32_t slot = character->FindSlot(weapon); slot >= 0)
        character->SelectWeapon(slot, false, false);
    return 0;
}

int IsWeaponEquiped(lua_State* state) {
    const WeaponDef* weapon = GetWeaponDefArg(state, 1);
    const Player* player = Trigger::WorldPlayer();
    const WeaponInstance* current = player ? player->GetCurrent() : nullptr;
    lua_pushboolean(state, weapon && current && current->definition == weapon &&
                               player->FindSlot(weapon) >= 0);
    return 1;
}

constexpr ScriptFunction CharacterFunctions[] = {
    {"Kill", Kill},
    {"IsDead", IsDead},
    {"Resurrect", Resurrect},
    {"AIEnable", SetAiEnabled<true>},
    {"AIDisable", SetAiEnabled<false>},
    {"AIFollow", AIFollow},
    {"AIStopFollow", AIStopFollow},
    {"_AIStartDriving", AIStartDriving},
    {"_AIStopDriving", AIStopDriving},
    {"AIIsDriving", AIIsDriving},
    {"SetNPCInteractionEnabled", SetNPCInteractionEnabled},
    {"ForceMove", ForceMove},
    {"EnableGlobalAI", EnableGlobalAI},
    {"_StartDriving", StartDriving},
    {"_StopDriving", StopDriving},
    {"IsDriving", IsDriving},
    {"IsPlayerDriving", IsDriving},
    {"SetOutSideCamera", SetCameraSide<true>},
    {"SetInSideCamera", SetCameraSide<false>},
    {"EnableAimMode", EnableAimMode},
    {"HideWeapons", SetHolstered<true>},
    {"ShowWeapons", SetHolstered<false>},
    {"ShootWeapon", ShootWeapon},
    {"EquipWeapon", EquipWeapon},
    {"IsWeaponEquiped", IsWeaponEquiped},
};

} // namespace

void RegisterCharacterScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, CharacterFunctions);
}
