#pragma once
// The definition of a trail effect (type "TrailDef").
#include "world/Entity.h"

class TrailDef : public Entity {
public:
    explicit TrailDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
