// The script functions that play and stop sounds, music and ambience by label, tell durations,
// drive sound emitters and choose the music set. While scripts are skipped, the ones that start
// sounds or music do nothing and give no result. Times are milliseconds.
#include "engine/core/PooledString.h"
#include "game/level/GameScriptFunctions.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptSkipping.h"
#include "sound/MusicArray.h"
#include "sound/MusicManager.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundManager.h"
#include "world/LevelGroup.h"

#include <lua.hpp>

#include <cstdint>

namespace {

// Music starts and stops, and stopped sounds, fade over this unless told.
constexpr uint32_t DefaultFadeMs = 2000;
constexpr uint32_t DefaultAmbienceFadeMs = 1000;
constexpr uint32_t DefaultAmbienceStopMs = 4000;
constexpr float MsPerSecond = 1000.0f;

// A label is a text proper; numbers are not taken for one.
const char* LabelArg(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TSTRING ? lua_tostring(state, index) : nullptr;
}

// The fade when the argument is a number (below 0 it is 0), else the default.
uint32_t FadeArg(lua_State* state, int index, uint32_t fallback) {
    if (lua_type(state, index) != LUA_TNUMBER) return fallback;
    const int32_t ms = GetIntArg(state, index);
    return ms > 0 ? uint32_t(ms) : 0;
}

const Vec3& PositionOf(const Entity* entity) {
    const Vec3* position = entity->GetPosition();
    return position ? *position : Entity::ZeroVector;
}

// Seconds of a data source as whole ms; 0 for none, and for a duration the engine cannot tell
// (negative or not a number), which would not convert.
uint32_t DurationMs(SoundManager& sounds, const DataSourceHandle& source) {
    if (source.IsInvalid()) return 0;
    const double ms = double(sounds.GetEngine().GetDuration(source)) * MsPerSecond;
    if (!(ms > 0.0)) return 0;
    return ms < double(UINT32_MAX) ? uint32_t(ms) : UINT32_MAX;
}

int Nothing(lua_State* /*state*/) {
    return 0;
}

int PlayMusicLabel(lua_State* state) {
    if (ScriptSkipping::IsRaised()) return 0;
    const char* label = LabelArg(state, 1);
    MusicManager* music = MusicManager::GetInstance();
    if (!label || !music) return 0;
    lua_pushinteger(state,
                    music->PlayScriptMusic(PooledString(label), FadeArg(state, 3, DefaultFadeMs)));
    return 1;
}

int StopMusicLabel(lua_State* state) {
    const uint32_t fade = FadeArg(state, 2, DefaultFadeMs);
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds) return 0;
    if (const char* label = LabelArg(state, 1))
        sounds->StopMusicByLabel(PooledString(label), fade);
    else
        sounds->StopMusic(fade, true);
    return 0;
}

int StopAllMusic(lua_State* state) {
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->StopMusic(FadeArg(state, 1, DefaultFadeMs), true);
    return 0;
}

int PlaySoundLabel(lua_State* state) {
    if (ScriptSkipping::IsRaised()) return 0;
    const char* label = LabelArg(state, 1);
    SoundManager* sounds = SoundManager::GetInstance();
    if (!label || !sounds) return 0;
    lua_pushinteger(state, sounds->PlaySound(PooledString(label), Vec3{}, FadeArg(state, 2, 0)));
    return 1;
}

// The entity keeps the sound, without expiry.
int Play3DSoundLabel(lua_State* state) {
    if (ScriptSkipping::IsRaised()) return 0;
    Entity* entity = GetEntityArg(state, 1);
    const char* label = LabelArg(state, 2);
    SoundManager* sounds = SoundManager::GetInstance();
    if (!entity || !label || !sounds) return 0;
    const int32_t id = sounds->PlaySound(PooledString(label), PositionOf(entity), 0);
    if (auto* object = dynamic_cast<WorldObject*>(entity); object && id >= 0)
        object->AttachTimedSound(id, 0);
    lua_pushinteger(state, id);
    return 1;
}

int StopSound(lua_State* state) {
    if (lua_type(state, 1) != LUA_TNUMBER) return 0;
    const int32_t id = GetIntArg(state, 1);
    SoundManager* sounds = SoundManager::GetInstance();
    if (id < 0 || !sounds) return 0;
    sounds->StopSound(id, float(FadeArg(state, 2, DefaultFadeMs)) / MsPerSecond);
    return 0;
}

// A play id gives the duration of what it plays (0 once it is gone); a label that of its file in
// the sounds folder, loaded once.
int GetSoundDuration(lua_State* state) {
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds) return 0;
    if (const char* label = LabelArg(state, 1)) {
        lua_pushinteger(state, DurationMs(*sounds, sounds->GetFileSoundData(PooledString(label))));
        return 1;
    }
    if (lua_type(state, 1) != LUA_TNUMBER) return 0;
    const int32_t id = GetIntArg(state, 1);
    if (id < 0) return 0;
    const EmitterHandle& emitter = sounds->GetEmitter(id);
    const uint32_t ms =
        emitter.IsInvalid() ? 0 : DurationMs(*sounds, sounds->GetEngine().GetData(emitter));
    lua_pushinteger(state, ms);
    return 1;
}

int GetMusicDuration(lua_State* state) {
    SoundManager* sounds = SoundManager::GetInstance();
    const char* label = LabelArg(state, 1);
    if (!sounds || !label) return 0;
    lua_pushnumber(state, DurationMs(*sounds, sounds->GetMusicFileSoundData(PooledString(label))));
    return 1;
}

// The emitter of argument 1, or each member of its group that is one.
template <class Apply>
void ForEachEmitter(lua_State* state, Apply apply) {
    if (Entity* entity = GetEntityArg(state, 1)) {
        if (auto* emitter = dynamic_cast<SoundEmitter*>(entity)) apply(*emitter, false);
        return;
    }
    if (LevelGroup* group = GetGroupArg(state, 1))
        for (Entity* member : group->members)
            if (auto* emitter = dynamic_cast<SoundEmitter*>(member)) apply(*emitter, true);
}

int PlaySoundEmitter(lua_State* state) {
    const int32_t value = GetIntArg(state, 2);
    ForEachEmitter(state, [&](SoundEmitter& emitter, bool) { emitter.SetActive(true, value); });
    return 0;
}

// A single emitter is switched on and then off, so that it ends inactive whatever it was.
int StopSoundEmitter(lua_State* state) {
    const int32_t value = GetIntArg(state, 2);
    ForEachEmitter(state, [&](SoundEmitter& emitter, bool inGroup) {
        if (!inGroup) emitter.SetActive(true, value);
        emitter.SetActive(false, value);
    });
    return 0;
}

int SetMusicPart(lua_State* state) {
    if (ScriptSkipping::IsRaised()) return 0;
    const char* name = LabelArg(state, 1);
    MusicManager* music = MusicManager::GetInstance();
    if (name && music) music->SetInteractiveState(name);
    return 0;
}

int SetAmbientSound(lua_State* state) {
    const char* day = LabelArg(state, 1);
    const char* night = LabelArg(state, 2);
    MusicManager* music = MusicManager::GetInstance();
    if (day && night && music)
        music->PlayAmbience(PooledString(day), PooledString(night),
                            FadeArg(state, 3, DefaultAmbienceFadeMs));
    return 0;
}

int DisableAmbientSound(lua_State* state) {
    if (MusicManager* music = MusicManager::GetInstance())
        music->StopAmbience(FadeArg(state, 1, DefaultAmbienceStopMs));
    return 0;
}

int SetMusicArray(lua_State* state) {
    auto* array = dynamic_cast<MusicArray*>(GetEntityArg(state, 1));
    MusicManager* music = MusicManager::GetInstance();
    if (array && music) music->SetMusicArray(array, GetBoolArg(state, 2), GetBoolArg(state, 3));
    return 0;
}

constexpr ScriptFunction SoundFunctions[] = {
    {"PlayMusic", Nothing},
    {"StopMusic", Nothing},
    {"PlaySound", Nothing},
    {"Play3DSound", Nothing},
    {"PlayMusicLabel", PlayMusicLabel},
    {"StopMusicLabel", StopMusicLabel},
    {"StopAllMusic", StopAllMusic},
    {"PlaySoundLabel", PlaySoundLabel},
    {"PlaySoundEvent", PlaySoundLabel},
    {"Play3DSoundLabel", Play3DSoundLabel},
    {"StopSound", StopSound},
    {"GetSoundDuration", GetSoundDuration},
    {"GetMusicDuration", GetMusicDuration},
    {"PlaySoundEmitter", PlaySoundEmitter},
    {"StopSoundEmitter", StopSoundEmitter},
    {"SetMusicPart", SetMusicPart},
    {"SetAmbientSound", SetAmbientSound},
    {"DisableAmbientSound", DisableAmbientSound},
    {"SetMusicArray", SetMusicArray},
};

} // namespace

void RegisterSoundScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, SoundFunctions);
}
