#pragma once
// The definition of a weapon (type "WeaponDef").
#include "world/Entity.h"

#include <cstdint>

class WeaponDef : public Entity {
public:
    explicit WeaponDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
