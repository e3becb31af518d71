#pragma once
// The definition of a kind of cover (type "coverdef").
#include "world/Entity.h"

class CoverDef : public Entity {
public:
    explicit CoverDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
