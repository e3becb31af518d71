#pragma once
// The definition of a procedural non-player character (type "procNPCDef").
#include "world/Entity.h"

class ProcNPCDef : public Entity {
public:
    explicit ProcNPCDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
