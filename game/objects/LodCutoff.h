#pragma once
// The level-of-detail distances of a model (type "LodCutoff").
#include "world/Entity.h"

class LodCutoff : public Entity {
public:
    explicit LodCutoff(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
