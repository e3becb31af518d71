#pragma once
// A street corner of the path network (type "pathUrban").
#include "game/ai/paths/PathNode.h"

#include <cstdint>

class PathUrban : public PathNode {
public:
    explicit PathUrban(const LevelTypeDesc* typeRecord = nullptr) : PathNode(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
