#pragma once
// A waypoint of the characters' waypoint chains (type "AIWaypoint"). Every waypoint is in the
// process-wide waypoint list from construction, and remembers the object that started a
// character's route at it so that it can be handed back.
#include "game/ai/paths/PolyLine.h"
#include "world/ClassWideList.h"

#include <cstdint>

class AIWaypoint : public PolyLine {
public:
    explicit AIWaypoint(const LevelTypeDesc* typeRecord = nullptr) : PolyLine(typeRecord) {
        waypoints.Add(this);
    }
    ~AIWaypoint() override { waypoints.Remove(this); }

    int GetTypeIndex() const override { return typeIndex; }

    // The nearest waypoint within radius (an earlier one wins a tie), never one 10,000 units or
    // more away; null when none.
    static AIWaypoint* FindNearest(const Vec3& point, float radius);
    // Tells a spawn area occupant that this waypoint is free again; returns the occupant, which
    // stays set.
    Entity* NotifyOccupant();

    Entity* occupant = nullptr;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<AIWaypoint> waypoints;
};
