#pragma once
// Items placed for the player to pick up (type "ItemLoot").
#include "world/WorldObject.h"

class ItemLoot : public WorldObject {
public:
    explicit ItemLoot(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
