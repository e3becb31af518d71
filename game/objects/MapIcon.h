#pragma once
// An icon shown on the map (type "mapIcon").
#include "world/WorldObject.h"

#include <cstdint>

class MapIcon : public WorldObject {
public:
    explicit MapIcon(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
