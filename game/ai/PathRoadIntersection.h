#pragma once
// A road intersection or bend of the path network (type "pathRoadIntersection").
#include "game/ai/PathNode.h"

#include <cstdint>

class PathRoadIntersection : public PathNode {
public:
    explicit PathRoadIntersection(const LevelTypeDesc* typeRecord = nullptr)
        : PathNode(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
