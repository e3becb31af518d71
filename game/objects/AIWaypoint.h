#pragma once
// A waypoint of the characters' waypoint chains (type "AIWaypoint").
#include "game/objects/PolyLine.h"

#include <cstdint>

class AIWaypoint : public PolyLine {
public:
    explicit AIWaypoint(const LevelTypeDesc* typeRecord = nullptr) : PolyLine(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
