#pragma once
// A mounted gun (type "Turret").
#include "world/WorldObject.h"

#include <cstdint>

class Turret : public WorldObject {
public:
    explicit Turret(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
