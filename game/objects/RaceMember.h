#pragma once
// A racer of a race (type "RaceMember").
#include "world/WorldObject.h"

class RaceMember : public WorldObject {
public:
    explicit RaceMember(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
