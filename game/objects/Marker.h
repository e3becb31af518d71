#pragma once
// A marker shown over a place or an object (type "marker").
#include "world/WorldObject.h"

#include <cstdint>

class Marker : public WorldObject {
public:
    explicit Marker(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
