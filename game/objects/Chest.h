#pragma once
// A chest the player can open (type "Chest").
#include "world/WorldObject.h"

class Chest : public WorldObject {
public:
    explicit Chest(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
