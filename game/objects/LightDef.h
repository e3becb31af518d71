#pragma once
// The definition of the level's sun light (type "light").
#include "world/Entity.h"

class LightDef : public Entity {
public:
    explicit LightDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
