#pragma once
// The definition of an inventory item (type "ItemDef").
#include "world/Entity.h"

class ItemDef : public Entity {
public:
    explicit ItemDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
