#pragma once
// The definition of a soul (type "SoulDef").
#include "world/Entity.h"

class SoulDef : public Entity {
public:
    explicit SoulDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
