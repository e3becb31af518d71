#pragma once
// A definition carrying the model settings of a deco (type "DecoDef"), for objects that build
// their model from a definition.
#include "world/Entity.h"

class DecoDef : public Entity {
public:
    explicit DecoDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    const PooledString* GetTypeName() const override;
};
