#pragma once
// A level movie: pairs of an entity and a clip that play, stop, pause and resume together. The
// pairs are read as ids and resolved once every object of the level exists; the clip time of
// each pair advances in its entity's own update, and the movie only follows whether any pair is
// still playing its clip.
#include "world/EntityTable.h"
#include "world/LevelRecord.h"

#include <cstdint>
#include <vector>

class Entity;
class LevelClip;

class LevelMovie : public LevelRecord {
public:
    // Header, pair count, pairs of entity id and clip id. False (logged) when cut short.
    bool Read(DataReader& in) override;
    // Looks the pairs' ids up (null where nothing matches) and drops the ids; a second call
    // changes nothing.
    void Resolve(EntityTable<Entity>& entities, EntityTable<LevelClip>& clips);

    // Starts every pair at time 0 with its clip's first state; gives the longest clip length.
    int32_t Play(bool loop);
    // Unbinds every pair; the entities keep their last placement.
    void Stop();
    void Pause();
    void Resume();
    // Per step while playing: unbinds the pairs that reached their end and clears the playing
    // flag once none plays the movie's clip any more.
    void Update();
    // Advances every pair without interpolation, for skipping a cutscene.
    void Step(uint32_t elapsedMs);

    bool IsPlaying() const { return playing; }
    uint32_t GetCount() const { return count; }
    // A destroyed object leaves its pairs, which then play nothing.
    void Forget(const Entity* object) {
        for (Entity*& slot : objects)
            if (slot == object) slot = nullptr;
    }
    Entity* GetObject(uint32_t i) const { return i < objects.size() ? objects[i] : nullptr; }
    LevelClip* GetClip(uint32_t i) const { return i < clips.size() ? clips[i] : nullptr; }

private:
    // Whether pair i no longer keeps the movie playing; a pair at its end is unbound.
    bool PairDone(uint32_t i);
    // The same after stepping the pair by elapsedMs.
    bool StepPairDone(uint32_t i, uint32_t elapsedMs);

    bool playing = false;
    bool resolved = false;
    std::vector<int32_t> objectIds;
    std::vector<int32_t> clipIds;
    std::vector<Entity*> objects;
    uint32_t count = 0;
    std::vector<LevelClip*> clips;
};
