#pragma once
// An area that spawns non-player characters (type "NPCSpawnArea"). Every area is in the
// process-wide spawn-area list from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class NPCSpawnArea : public WorldObject {
public:
    explicit NPCSpawnArea(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        spawnAreas.Add(this);
    }
    ~NPCSpawnArea() override { spawnAreas.Remove(this); }

    int GetTypeIndex() const override { return typeIndex; }
    // Stops spawning and forgets the spawned count.
    void Stop() {
        spawning = false;
        spawnedCount = 0;
    }

    // A waypoint that a character of this area started at is free again.
    void ReleaseWaypoint(int32_t waypointId) {
        std::erase(takenWaypoints, waypointId);
        releasedWaypoints.push_back(waypointId);
    }

    // Empties the list before a level loads.
    static void ClearAll() { spawnAreas.ClearAll(); }
    // Stops every area before the level state is saved or loaded.
    static void StopAll() {
        for (NPCSpawnArea* area : spawnAreas.Items()) area->Stop();
    }

    bool spawning = false;
    int32_t spawnedCount = 0;
    // The waypoints its characters hold, and those handed back, in order.
    std::vector<int32_t> takenWaypoints;
    std::vector<int32_t> releasedWaypoints;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<NPCSpawnArea> spawnAreas;
};
