#pragma once
// An invisible piece of collision (type "collision").
#include "world/WorldObject.h"

class Collider : public WorldObject {
public:
    explicit Collider(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
