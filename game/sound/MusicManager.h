#pragma once
// The level's music director: its state, the ambience labels and the level's music array.
// Constructing it makes it the music manager; the pointer is cleared when it goes. Choosing
// and playing tracks comes with the music array objects.
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"

#include <cstdint>

class Stream;
class WritableStream;

class MusicManager : public InstanceHolder<MusicManager> {
public:
    static constexpr int32_t NoPlayId = -1;
    static constexpr int32_t ExplorationFadeMs = 500;
    // Updates after a reset before the director starts working.
    static constexpr int32_t StartDelaySteps = 5;

    MusicManager();

    // When a level has finished loading: the director starts over, keeping its track and array.
    void Reset();
    // Per logic step.
    void Update();
    // The music array's name (empty without one), then the day and the night ambience labels,
    // each a 16-bit-length string.
    void Save(WritableStream& stream) const;
    // Reads the three strings in that order; play ids, state, track and wait are not restored.
    void Load(Stream& stream);

    void SetMusicArrayName(const PooledString& name) { musicArrayName = name; }
    const PooledString& GetMusicArrayName() const { return musicArrayName; }
    void SetAmbienceLabels(const PooledString& day, const PooledString& night);
    const PooledString& GetDayAmbience() const { return dayAmbience; }
    const PooledString& GetNightAmbience() const { return nightAmbience; }
    int32_t GetState() const { return state; }
    int32_t GetStartDelay() const { return startDelay; }
    int32_t GetExplorationFadeMs() const { return explorationFadeMs; }
    int32_t GetDayAmbienceId() const { return dayAmbienceId; }
    int32_t GetNightAmbienceId() const { return nightAmbienceId; }

private:
    PooledString musicArrayName;
    PooledString dayAmbience;
    PooledString nightAmbience;
    int32_t state = 0;
    int32_t waitMs = 0;
    int32_t explorationFadeMs = ExplorationFadeMs;
    int32_t dayAmbienceId = NoPlayId;
    int32_t nightAmbienceId = NoPlayId;
    int32_t startDelay = StartDelaySteps;
};
