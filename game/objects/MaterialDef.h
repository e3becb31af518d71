#pragma once
// A material definition of the level (type "material").
#include "world/Entity.h"

class MaterialDef : public Entity {
public:
    explicit MaterialDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
