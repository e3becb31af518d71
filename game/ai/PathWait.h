#pragma once
// A spot where walking characters pause (type "pathWait").
#include "world/WorldObject.h"

#include <cstdint>

class PathWait : public WorldObject {
public:
    explicit PathWait(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
