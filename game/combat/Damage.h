#pragma once
// The definition of a kind of damage (type "Damage").
#include "world/Entity.h"

class Damage : public Entity {
public:
    explicit Damage(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
