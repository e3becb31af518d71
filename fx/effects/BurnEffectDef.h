#pragma once
// The definition of a burn effect (type "BurnEffectDef").
#include "world/Entity.h"

class BurnEffectDef : public Entity {
public:
    explicit BurnEffectDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
