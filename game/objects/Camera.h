#pragma once
// A camera placed in the level (type "camera").
#include "world/WorldObject.h"

#include <cstdint>

class Camera : public WorldObject {
public:
    explicit Camera(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
