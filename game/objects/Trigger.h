#pragma once
// A volume that fires script events as objects enter and leave it (type "trigger"). A trigger
// that changes the level remembers its id, so that its start event runs in the new level.
#include "world/WorldObject.h"

class World;

class Trigger : public WorldObject {
public:
    explicit Trigger(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // The script event a trigger's start sends.
    static constexpr int32_t StartEvent = 6;
    static constexpr int32_t NoPendingId = 0;

    // Runs the start script event; the scripts count it until they come.
    void FireStart() { ++startsFired; }
    int32_t GetStartsFired() const { return startsFired; }

    // The id of the trigger whose start waits for the next level, or NoPendingId.
    static inline int32_t pendingStartId = NoPendingId;

private:
    int32_t startsFired = 0;
};

// After a level change: fires the start of the remembered trigger of the World and forgets the
// id. True when an id was remembered, so that the game saves the progress.
bool FirePendingTriggerStart(World& world);
