#pragma once
// A plant the player can pick (type "Plant").
#include "world/WorldObject.h"

class Plant : public WorldObject {
public:
    explicit Plant(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
