#pragma once
// The classification of a skeleton's nodes for cross-fades: "bip" bones form chains; a chain's
// root (its parent is no bip bone) fades in world space, the head's direct children turn only.
#include "scene/models/ModelNodeRecord.h"

#include <cstdint>
#include <vector>

enum BoneFlag : uint8_t {
    BoneFlagChainRoot = 1,
    BoneFlagChainMember = 2,
    BoneFlagHeadChild = 4,
};

struct BoneFlags {
    std::vector<uint8_t> flags; // one per node
    int32_t chainRootCount = 0;
};

// Nodes are classified in index order; a parent's flags are read as they stand then.
BoneFlags ComputeBoneFlags(const std::vector<ModelNodeRecord>& nodes);
