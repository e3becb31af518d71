#pragma once
// The level's music director: exploration and action music by hostile characters near the
// player, silences between exploration tracks, scripted music, and the day and night ambience.
// Constructing it makes it the music manager; the pointer is cleared when it goes. Logic thread.
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class MusicArray;
class Stream;
class WritableStream;

// Where the director looks, each replacing the world's answer when set: a hostile character
// near the player (no combat check without it), the day flag (the world environment's) and the
// step's duration (the application's).
struct MusicSurroundings {
    bool (*hostileNear)() = nullptr;
    bool (*isDay)() = nullptr;
    uint32_t (*stepMs)() = nullptr;
};

class MusicManager : public InstanceHolder<MusicManager> {
public:
    static constexpr int32_t NoPlayId = -1;
    static constexpr int32_t ExplorationFadeMs = 500;
    static constexpr int32_t ActionFadeMs = 500;
    static constexpr int32_t ScriptEndFadeMs = 600;
    static constexpr int32_t AmbienceFadeMs = 1000;
    // Updates after a reset before the director starts working.
    static constexpr int32_t StartDelaySteps = 5;
    enum State : int32_t { Exploration = 0, Action = 1, Scripted = 2 };

    using Surroundings = MusicSurroundings;

    MusicManager();

    // When a level has finished loading: the director starts over, keeping its track and array.
    void Reset();
    // Per logic step.
    void Update();
    void SetMusicArray(MusicArray* array, bool immediate, bool stopFirst);
    void EnterAction();
    void LeaveAction();
    void SetInteractiveState(const char* name);
    int32_t PlayScriptMusic(const PooledString& label, uint32_t fadeMs);
    int32_t PlayAmbience(const PooledString& day, const PooledString& night, uint32_t fadeMs);
    void StopAmbience(uint32_t fadeMs);

    // The music array's name (empty without one), then the day and the night ambience labels,
    // each a 16-bit-length string.
    void Save(WritableStream& stream) const;
    // Reads the three strings in that order; the array is the level object of that name.
    // Play ids, state, track and wait are not restored.
    void Load(Stream& stream);

    MusicArray* GetMusicArray() const { return musicArray; }
    // The array is going.
    void ForgetMusicArray() { musicArray = nullptr; }
    const PooledString& GetMusicArrayName() const;
    void SetAmbienceLabels(const PooledString& day, const PooledString& night);
    const PooledString& GetDayAmbience() const { return dayAmbience; }
    const PooledString& GetNightAmbience() const { return nightAmbience; }
    const PooledString& GetCurrentTrack() const { return currentTrack; }
    int32_t GetState() const { return state; }
    int32_t GetWaitMs() const { return waitMs; }
    int32_t GetStartDelay() const { return startDelay; }
    int32_t GetExplorationFadeMs() const { return explorationFadeMs; }
    int32_t GetDayAmbienceId() const { return dayAmbienceId; }
    int32_t GetNightAmbienceId() const { return nightAmbienceId; }

    static void SetSurroundings(const Surroundings& hooks) { surroundings = hooks; }
    static const Surroundings& GetSurroundings() { return surroundings; }

private:
    void UpdateMusicArray();
    void StartTrack(const PooledString& label, uint32_t fadeMs, const char* interactiveState);
    void Wait();
    void DrawWait();
    void UpdateAmbience();
    bool IsDay() const;

    static inline Surroundings surroundings;

    int32_t state = Exploration;
    PooledString currentTrack;
    int32_t waitMs = 0;
    MusicArray* musicArray = nullptr;
    int32_t explorationFadeMs = ExplorationFadeMs;
    PooledString dayAmbience;
    int32_t dayAmbienceId = NoPlayId;
    PooledString nightAmbience;
    int32_t nightAmbienceId = NoPlayId;
    int32_t startDelay = StartDelaySteps;
    // Kept from a load until the array of that name exists.
    PooledString loadedArrayName;
};

// "none" ignoring ASCII case, exactly four characters.
bool IsNoneLabel(const PooledString& label);
