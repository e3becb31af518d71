#pragma once
// One entry of a model's node table: the name, kind and parent of a node, its initial local
// transform and the nodes whose parent it is. Scene nodes of a model instance bind to these.
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

struct ModelNodeRecord {
    // Bit of type that marks a dummy node.
    static constexpr int32_t DummyTypeBit = 0x1;
    // The parentIndex of a root node.
    static constexpr int32_t NoParent = -1;

    PooledString name;
    int32_t type = 0;
    int32_t parentIndex = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    // Indices of the nodes whose parentIndex is this node, in file order.
    std::vector<uint32_t> childIndices;
};
