#pragma once
// The density settings of a procedural area (type "procDensityDef").
#include "world/Entity.h"

class ProcDensityDef : public Entity {
public:
    explicit ProcDensityDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
