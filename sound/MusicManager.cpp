/*
 * Runs as a small state machine, stepped by Update, that picks the music track and keeps the
 * ambience matching the time of day. A current track of "none" is the signal to start one: state
 * changes and the end of a silence set it, and UpdateMusicArray answers by calling StartTrack. Any
 * other label means the track is playing or its silence is being counted by Wait. Sounds go
 * through SoundManager, and without one the calls do nothing or answer NoPlayId. The array is
 * borrowed and clears itself from here when destroyed.
 */
#include "sound/MusicManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/System.h"
#include "sound/MusicArray.h"
#include "sound/SoundManager.h"
#include "world/World.h"
#include "world/WorldObjectEnvironment.h"

#include <cctype>
#include <cstring>

namespace {

// The label of no track and no ambience.
const char* const NoLabel = "none";
const char* const ExplorationState = "exploration";
const char* const ActionState = "action";
constexpr uint32_t DefaultStepMs = 40;
constexpr float MsToSeconds = 0.001f;

const PooledString& None() {
    static const PooledString none(NoLabel);
    return none;
}

// Static because GetMusicArrayName returns a reference to it.
const PooledString& EmptyName() {
    static const PooledString empty;
    return empty;
}

SoundManager* Sounds() {
    return SoundManager::GetInstance();
}

bool IsMusicPlaying() {
    SoundManager* sounds = Sounds();
    return sounds && sounds->IsMusicPlaying();
}

void SetMusicState(const char* name) {
    if (SoundManager* sounds = Sounds()) sounds->SetInteractiveMusicState(name);
}

// The hook wins, then the application's step time, then 40 ms when there is no application.
uint32_t StepMs() {
    if (MusicManager::GetSurroundings().stepMs) return MusicManager::GetSurroundings().stepMs();
    const Application* application = System::GetApplication();
    return application ? application->GetStepTime().ms : DefaultStepMs;
}

} // namespace

bool IsNoneLabel(const PooledString& label) {
    const char* text = label.c_str();
    if (std::strlen(text) != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != NoLabel[i]) return false;
    return true;
}

MusicManager::MusicManager() {
    Reset();
}

void MusicManager::Reset() {
    state = Exploration;
    waitMs = 0;
    explorationFadeMs = ExplorationFadeMs;
    dayAmbience = None();
    nightAmbience = None();
    dayAmbienceId = NoPlayId;
    nightAmbienceId = NoPlayId;
    // The next five calls of Update only count this down; the sixth does the first work.
    startDelay = StartDelaySteps;
}

bool MusicManager::IsDay() const {
    if (surroundings.isDay) return surroundings.isDay();
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    // Without an environment it counts as day.
    return !environment || environment->IsDaytime();
}

void MusicManager::Update() {
    if (startDelay > 0) {
        --startDelay;
        return;
    }
    // The state changes before UpdateMusicArray runs, so a track cleared by EnterAction or
    // LeaveAction is replaced in the same update. Scripted matches neither branch: hostiles do not
    // interrupt scripted music.
    if (surroundings.hostileNear) {
        const bool near = surroundings.hostileNear();
        if (state == Exploration && near)
            EnterAction();
        else if (state == Action && !near)
            LeaveAction();
    }
    UpdateMusicArray();
    UpdateAmbience();
}

// Picks the silence that will follow the track. Equal bounds are used as they are, so RandomInt is
// asked only for a real range.
void MusicManager::DrawWait() {
    if (!musicArray) return;
    waitMs = musicArray->waitMinMs == musicArray->waitMaxMs
                 ? musicArray->waitMaxMs
                 : RandomInt(musicArray->waitMinMs, musicArray->waitMaxMs);
}

void MusicManager::StartTrack(const PooledString& label, uint32_t fadeMs,
                              const char* interactiveState) {
    // With a "none" label the current track stays "none", so this is tried again on the next
    // update and whatever plays is left alone.
    if (IsNoneLabel(label)) return;
    currentTrack = label;
    if (SoundManager* sounds = Sounds()) sounds->PlayMusic(label, fadeMs);
    // Comes after PlayMusic because the state is set on the music emitters that exist at that
    // moment; the new track must be among them.
    SetMusicState(interactiveState);
    DrawWait();
}

// A silence after the track: counted only while no music plays; at its end the next update
// starts the track again without a fade.
void MusicManager::Wait() {
    if (IsMusicPlaying()) return;
    // With a wait of 100 ms and steps of 40 the value goes 60, 20, -20: the third silent update
    // clears the track, and the one after starts it.
    waitMs -= int32_t(StepMs());
    if (waitMs <= 0) {
        currentTrack = None();
        explorationFadeMs = 0;
    }
}

void MusicManager::UpdateMusicArray() {
    if (!musicArray) return;
    switch (state) {
    case Exploration:
        if (IsNoneLabel(currentTrack))
            StartTrack(musicArray->explorationLabel, uint32_t(explorationFadeMs), ExplorationState);
        else
            Wait();
        break;
    case Action:
        // With useActionChannel, EnterAction leaves the current track set, so the running track
        // goes on in its "action" state and this branch starts nothing until a silence has ended.
        // Without it the track was cleared and actionLabel starts here.
        if (IsNoneLabel(currentTrack))
            StartTrack(musicArray->useActionChannel ? musicArray->explorationLabel
                                                    : musicArray->actionLabel,
                       ActionFadeMs, ActionState);
        else
            Wait();
        break;
    case Scripted:
        // PlayScriptMusic left the track at "none", so once the script's music ends the next
        // update starts exploration music with the 600 ms fade set here.
        if (!IsMusicPlaying()) {
            LeaveAction();
            explorationFadeMs = ScriptEndFadeMs;
        }
        break;
    default:
        break;
    }
}

void MusicManager::UpdateAmbience() {
    SoundManager* sounds = Sounds();
    // A negative id counts as silent, so a label that failed to play is tried again on each
    // update.
    const auto silent = [&](int32_t id) { return id < 0 || !sounds || !sounds->IsPlaying(id); };
    const bool day = IsDay();
    const int32_t otherId = day ? nightAmbienceId : dayAmbienceId;
    const PooledString& own = day ? dayAmbience : nightAmbience;
    const int32_t ownId = day ? dayAmbienceId : nightAmbienceId;
    // An id on the other side means that day and night have just changed over: PlayAmbience then
    // stops the old sound and starts the new one with the same fade. Otherwise it runs when the
    // present label has fallen silent, which restarts an ambience that does not loop.
    if (otherId >= 0 || (!IsNoneLabel(own) && silent(ownId)))
        PlayAmbience(dayAmbience, nightAmbience, AmbienceFadeMs);
}

// Immediate clears the track, so the new array's label replaces the old music at the next start.
// With stopFirst the music fades out and the new label is entered as if it had just played, so a
// silence drawn from the new array comes first. With neither, the old track and its silence run
// out before the new array is heard.
void MusicManager::SetMusicArray(MusicArray* array, bool immediate, bool stopFirst) {
    if (array == musicArray) return;
    if (immediate) {
        currentTrack = None();
        musicArray = array;
        explorationFadeMs = ExplorationFadeMs;
        return;
    }
    if (stopFirst) {
        if (SoundManager* sounds = Sounds(); sounds && sounds->IsMusicPlaying())
            sounds->StopMusic(ExplorationFadeMs, true);
        musicArray = array;
        currentTrack = array ? array->explorationLabel : None();
        DrawWait();
        return;
    }
    musicArray = array;
}

// Without an array the state stays Exploration, so Update tries again while a hostile is near.
void MusicManager::EnterAction() {
    if (!musicArray) return;
    if (musicArray->useActionChannel)
        SetMusicState(ActionState);
    else
        currentTrack = None();
    state = Action;
    LogPrintf("music: %s", ActionState);
}

void MusicManager::LeaveAction() {
    state = Exploration;
    LogPrintf("music: %s", ExplorationState);
    if (!musicArray) return;
    if (musicArray->useActionChannel)
        SetMusicState(ExplorationState);
    else
        currentTrack = None();
}

void MusicManager::SetInteractiveState(const char* name) {
    SetMusicState(name);
}

// Clearing the track here makes exploration music start afresh when the script's music is over.
int32_t MusicManager::PlayScriptMusic(const PooledString& label, uint32_t fadeMs) {
    state = Scripted;
    currentTrack = None();
    SetMusicState(ExplorationState);
    SoundManager* sounds = Sounds();
    return sounds ? sounds->PlayMusic(label, fadeMs) : NoPlayId;
}

int32_t MusicManager::PlayAmbience(const PooledString& day, const PooledString& night,
                                   uint32_t fadeMs) {
    SoundManager* sounds = Sounds();
    // Both ids are dropped whether or not their sounds still play, so at most one of them is set
    // afterwards.
    for (int32_t* id : {&dayAmbienceId, &nightAmbienceId}) {
        if (*id >= 0 && sounds && sounds->IsPlaying(*id))
            sounds->StopSound(*id, float(fadeMs) * MsToSeconds);
        *id = NoPlayId;
    }
    dayAmbience = day;
    nightAmbience = night;
    if (!sounds) return NoPlayId;
    // A "none" label is asked for as well: the pack has none, so the id is -1.
    int32_t& id = IsDay() ? dayAmbienceId : nightAmbienceId;
    id = sounds->PlaySound(IsDay() ? day : night, Vec3{}, fadeMs);
    return id;
}

void MusicManager::StopAmbience(uint32_t fadeMs) {
    if (SoundManager* sounds = Sounds())
        for (int32_t id : {dayAmbienceId, nightAmbienceId})
            if (!sounds->GetEmitter(id).IsInvalid())
                sounds->StopSound(id, float(fadeMs) * MsToSeconds);
    // Labels must go too: UpdateAmbience would otherwise find the ambience silent and start it
    // again.
    dayAmbienceId = nightAmbienceId = NoPlayId;
    dayAmbience = nightAmbience = None();
}

void MusicManager::SetAmbienceLabels(const PooledString& day, const PooledString& night) {
    dayAmbience = day;
    nightAmbience = night;
}

// A live array's own name comes first; the name read by Load stands in while there is none.
const PooledString& MusicManager::GetMusicArrayName() const {
    if (musicArray && musicArray->GetName()) return *musicArray->GetName();
    return loadedArrayName.IsEmpty() ? EmptyName() : loadedArrayName;
}

void MusicManager::Save(WritableStream& stream) const {
    WritePooledString(stream,
                      musicArray && musicArray->GetName() ? *musicArray->GetName() : EmptyName());
    WritePooledString(stream, dayAmbience);
    WritePooledString(stream, nightAmbience);
}

void MusicManager::Load(Stream& stream) {
    loadedArrayName = ReadPooledString(stream);
    dayAmbience = ReadPooledString(stream);
    nightAmbience = ReadPooledString(stream);
    musicArray = nullptr;
    if (World* world = World::GetInstance(); world && !loadedArrayName.IsEmpty())
        musicArray = dynamic_cast<MusicArray*>(world->entities.FindByName(loadedArrayName));
}
