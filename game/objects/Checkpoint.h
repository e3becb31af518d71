#pragma once
// A point the player restarts from (type "checkpoint").
#include "world/WorldObject.h"

class Checkpoint : public WorldObject {
public:
    explicit Checkpoint(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
