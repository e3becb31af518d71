// The script functions that direct the camera, enter and leave cinematic mode, fade the screen,
// wait, and switch the world's visual modes (day and night, depth of field, the particle
// cut-off, the screen-effect parameters). The gameplay calls go through ScriptGameplay.
#include "engine/core/Quat.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/LensFlare.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraEffect.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptGameplay.h"
#include "game/script/ScriptSkipping.h"
#include "gui/GuiLevel.h"
#include "world/Deco.h"
#include "world/World.h"

#include <lua.hpp>

#include <cstring>
#include <strings.h>

namespace {

// The world's vertical axis is z, which is why LookAt drops the z difference before it builds a
// rotation.
constexpr Vec3 SceneUp{0.0f, 0.0f, 1.0f};
// Used when a script gives a fade no numeric time, and for the optional fade of SetCinematic.
constexpr int32_t DefaultFadeMs = 1500;
constexpr int32_t FadeInKind = 1;
constexpr int32_t FadeOutKind = 2;
// CameraLookAt's blend is this over the time in ms.
constexpr float LookAtBlendScale = 100.0f;

// The entity must not be null. One without a position counts as standing at the zero vector, so
// callers need no check of their own.
const Vec3& PositionOf(const Entity* entity) {
    const Vec3* position = entity->GetPosition();
    return position ? *position : Entity::ZeroVector;
}

// Where a character stands for the camera: the vehicle it rides, else itself.
const Vec3& TargetPointOf(const Entity* entity) {
    if (IsCharacter(entity))
        if (const auto* deco = dynamic_cast<const Deco*>(entity))
            return deco->GetEffectivePosition();
    // Reached by entities that are not characters, and by a character that is not a Deco.
    return PositionOf(entity);
}

// The argument when it is a number, else the default.
float NumberOr(lua_State* state, int index, float fallback) {
    // The type test is strict: a numeric string such as "5" has Lua type string and gives the
    // fallback, just as nil or a missing argument does.
    return lua_type(state, index) == LUA_TNUMBER ? GetFloatArg(state, index) : fallback;
}

// The integer counterpart of NumberOr, with the same strict type test.
int32_t IntOr(lua_State* state, int index, int32_t fallback) {
    return lua_type(state, index) == LUA_TNUMBER ? GetIntArg(state, index) : fallback;
}

int SetCamera(lua_State* state) {
    CameraSettings* camera = Camera::SettingsOf(GetEntityArg(state, 1));
    CameraManager* manager = CameraManager::GetInstance();
    // Nothing changes unless the entity yields camera settings and a manager exists; the script
    // gets no sign of either case.
    if (camera && manager) manager->SetCamera(camera, GetIntArg(state, 2), 1.0f, -1, false);
    return 0;
}

int CameraLookAt(lua_State* state) {
    const Entity* entity = GetEntityArg(state, 1);
    const int32_t ms = GetIntArg(state, 2);
    CameraManager* manager = CameraManager::GetInstance();
    if (!entity || !manager) return 0;
    // A longer time gives a smaller blend: 500 ms gives 0.2 and 2000 ms gives 0.05, while 50 ms
    // gives 2. Zero or a negative time takes 1, which also avoids dividing by zero.
    const float blend = ms > 0 ? LookAtBlendScale / float(ms) : 1.0f;
    manager->SetLookAtTarget(TargetPointOf(entity), ms, blend, false, false);
    return 0;
}

// The camera locks onto the entity; with argument 3 true the player turns to face it too.
int LookAt(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    if (!entity) return 0;
    const float time = GetFloatArg(state, 2);
    // Unlike CameraLookAt, this passes 0 as the time and hands the script's number over as the
    // blend itself, with 1 standing in for zero or less. It also aims at the entity's own
    // position, not at the vehicle it may ride.
    if (CameraManager* manager = CameraManager::GetInstance())
        manager->SetLookAtTarget(PositionOf(entity), 0, time > 0.0f ? time : 1.0f, true, false);
    // Only a real Lua true goes on to turn the player; a number such as 1 stops here, though the
    // camera has already been directed.
    if (lua_type(state, 3) != LUA_TBOOLEAN || !lua_toboolean(state, 3)) return 0;
    World* world = World::GetInstance();
    Entity* player = world ? world->GetPlayer() : nullptr;
    if (!player || player == entity) return 0;
    const Vec3& from = PositionOf(player);
    const Vec3& to = PositionOf(entity);
    // With the height difference removed the player turns about the vertical axis only and does
    // not tilt towards a target above or below.
    const Vec3 direction{to.x - from.x, to.y - from.y, 0.0f};
    // A target straight above or below, or at the same spot, leaves no horizontal direction to
    // build a rotation from, so the player keeps its facing.
    if (direction.x == 0.0f && direction.y == 0.0f) return 0;
    Quat rotation;
    QuaternionLookRotation(rotation, direction, SceneUp);
    // Position and scale are passed back as they were; only the rotation is new.
    player->SetTransform(from, rotation, player->GetScale());
    if (auto* actor = dynamic_cast<Actor*>(player)) actor->ResetMotion();
    return 0;
}

int ShakeCamera(lua_State* state) {
    // The position in this list is the preset number handed to SetSway, so the order must match
    // what the camera manager expects.
    static constexpr const char* Presets[] = {"VerticalSmall", "VerticalBig", "FullSmall",
                                              "FullBig"};
    const char* name = GetTextArg(state, 1);
    int32_t preset = 0;
    // Letter case is ignored, so "fullsmall" gives 2. An unknown name leaves preset 0, and so does
    // a missing one, which the loop condition keeps away from strcasecmp.
    for (int32_t i = 0; name && i < int32_t(std::size(Presets)); ++i)
        if (strcasecmp(name, Presets[i]) == 0) preset = i;
    if (CameraManager* manager = CameraManager::GetInstance())
        manager->SetSway(preset, 1.0f, GetIntArg(state, 2));
    return 0;
}

int InitCameraShake(lua_State* state) {
    // The cast gives null for a missing entity as well as for one of another type, so both are
    // ignored.
    if (auto* effect = dynamic_cast<CameraEffect*>(GetEntityArg(state, 1))) effect->Start();
    return 0;
}

int SetCinematic(lua_State* state) {
    ScriptGameplay& gameplay = ScriptGameplay::Get();
    gameplay.SetCinematic(GetBoolArg(state, 1), GetBoolArg(state, 2), false);
    // The fade-in is optional: leaving out argument 3, or giving anything but true, changes the
    // cinematic mode without starting a fade.
    if (lua_type(state, 3) == LUA_TBOOLEAN && lua_toboolean(state, 3))
        gameplay.StartFade(FadeInKind, DefaultFadeMs, 1.0f);
    return 0;
}

int SetInputEnabled(lua_State* state) {
    const bool on = GetBoolArg(state, 1);
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->footInputEnabled = on;
    return 0;
}

int SetGUIVisible(lua_State* state) {
    SetHudEnabled(GetBoolArg(state, 1));
    return 0;
}

// The kind is a template parameter because a Lua function takes only the state: each instantiation
// is a separate function that the table can register under its own name.
template <int32_t Kind>
int Fade(lua_State* state) {
    ScriptGameplay::Get().StartFade(Kind, IntOr(state, 1, DefaultFadeMs), 1.0f);
    return 0;
}

int IsFadeFinished(lua_State* state) {
    // Returns at once with the current state, so a script that wants to wait for the fade has to
    // ask repeatedly.
    lua_pushboolean(state, ScriptGameplay::Get().IsFadeFinished());
    return 1;
}

// Wait's first statement: the time is read and nothing else happens.
int OnWait(lua_State* state) {
    GetIntArg(state, 1);
    return 0;
}

// The time rounded down to whole logic steps, plus one step.
int GetWaitTime(lua_State* state) {
    const LuaManager* host = LuaManager::Of(state);
    const int32_t time = GetIntArg(state, 1);
    // Without a manager for this Lua state the time goes back unrounded.
    lua_pushinteger(state, host ? host->GetWaitTime(time) : time);
    return 1;
}

int IsSkipping(lua_State* state) {
    lua_pushboolean(state, ScriptSkipping::IsRaised());
    return 1;
}

// Day and night are the level's lens flare's flag; without a flare it is day and stays so.
template <bool Day>
int SetDaytime(lua_State* /*state*/) {
    if (LensFlare* flare = LensFlare::GetInstance()) flare->SetDaytime(Day);
    return 0;
}

int IsDay(lua_State* state) {
    const LensFlare* flare = LensFlare::GetInstance();
    lua_pushboolean(state, !flare || flare->IsDay());
    return 1;
}

// Keeps the two AstralView names callable: they accept any arguments, change nothing and return
// nothing.
int Nothing(lua_State* /*state*/) {
    return 0;
}

template <bool On>
int SetPSCutoff(lua_State* /*state*/) {
    ScriptGameplay::Get().SetPSCutoff(On);
    return 0;
}

template <bool On>
int SetDof(lua_State* /*state*/) {
    ScriptGameplay::Get().SetDofEnabled(On);
    return 0;
}

int DofFocusOnEntity(lua_State* state) {
    // An entity that isn't found leaves the focus as it was; a missing second argument counts as
    // 1.
    if (Entity* entity = GetEntityArg(state, 1))
        ScriptGameplay::Get().DofFocusOnEntity(entity, NumberOr(state, 2, 1.0f));
    return 0;
}

int DofFocusOnDistance(lua_State* state) {
    // Each argument falls back to 1 on its own, so a call with only the first number keeps that
    // number.
    ScriptGameplay::Get().DofFocusOnDistance(NumberOr(state, 1, 1.0f), NumberOr(state, 2, 1.0f));
    return 0;
}

// A screen-effect parameter (for instance the colour-correction map) takes the value's name.
int EnableCCMap(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    const char* value = GetTextArg(state, 2);
    // The parameter name comes from the script, so this one function can set other screen-effect
    // parameters despite its registered name. Both texts are required.
    if (name && value) ScriptGameplay::Get().SetScreenEffectParameter(name, value);
    return 0;
}

// The strings are the names scripts call, so changing one breaks the scripts that use it, while
// the C++ functions can be renamed freely. Templates appear once per variant.
constexpr ScriptFunction CameraFunctions[] = {
    {"SetCamera", SetCamera},
    {"CameraLookAt", CameraLookAt},
    {"LookAt", LookAt},
    {"ShakeCamera", ShakeCamera},
    {"InitCameraShake", InitCameraShake},
    {"SetCinematic", SetCinematic},
    {"SetInputEnabled", SetInputEnabled},
    {"SetGUIVisible", SetGUIVisible},
    {"_FadeIn", Fade<FadeInKind>},
    {"_FadeOut", Fade<FadeOutKind>},
    {"IsFadeFinished", IsFadeFinished},
    {"OnWait", OnWait},
    {"GetWaitTime", GetWaitTime},
    {"IsSkipping", IsSkipping},
    {"SetDay", SetDaytime<true>},
    {"SetNight", SetDaytime<false>},
    {"IsDay", IsDay},
    {"EnableAstralView", Nothing},
    {"DisableAstralView", Nothing},
    {"EnablePSCutoff", SetPSCutoff<true>},
    {"DisablePSCutoff", SetPSCutoff<false>},
    {"EnableDof", SetDof<true>},
    {"DisableDof", SetDof<false>},
    {"DofFocusOnEntity", DofFocusOnEntity},
    {"DofFocusOnDistance", DofFocusOnDistance},
    {"EnableCCMap", EnableCCMap},
};

} // namespace

// The only function here with external linkage; the natives are reached through the table it
// registers with the host.
void RegisterCameraScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, CameraFunctions);
}
