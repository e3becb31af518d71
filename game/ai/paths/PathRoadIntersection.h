#pragma once
// A road intersection or bend of the path network (type "pathRoadIntersection"), with an
// optional speed for the vehicles passing it.
#include "game/ai/paths/PathNode.h"

#include <cstdint>

class PathRoadIntersection : public PathNode {
public:
    explicit PathRoadIntersection(const LevelTypeDesc* typeRecord = nullptr)
        : PathNode(typeRecord) {}

    void LoadProperties() override {
        static const PooledString speedName("AIMaxSpeed");
        aiMaxSpeed = 0;
        GetIntProperty(speedName, aiMaxSpeed);
        PathNode::LoadProperties();
    }
    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
