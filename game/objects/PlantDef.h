#pragma once
// The definition of a plant (type "PlantDef").
#include "world/Entity.h"

class PlantDef : public Entity {
public:
    explicit PlantDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
