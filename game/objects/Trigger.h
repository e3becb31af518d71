#pragma once
// A volume that fires script events as objects enter and leave it (type "trigger").
#include "world/WorldObject.h"

class Trigger : public WorldObject {
public:
    explicit Trigger(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
