#pragma once
// Scene nodes standing at given world positions, for hit tests without models; each stays at
// its address as long as the set lives.
#include "engine/core/Vec3.h"
#include "scene/graph/SceneNode.h"

#include <deque>

class PlacedNodes {
public:
    const SceneNode* At(const Vec3& p) {
        SceneNode& node = nodes.emplace_back();
        node.worldMatrix.m[12] = p.x;
        node.worldMatrix.m[13] = p.y;
        node.worldMatrix.m[14] = p.z;
        return &node;
    }

private:
    std::deque<SceneNode> nodes;
};
