#pragma once
// What a scene node knows of the object that holds it in its node array (a model instance):
// the change counters its node setters raise, the attachment mark and the node array itself.
#include <cstdint>
#include <vector>

class SceneNode;

struct SceneNodeOwner {
    // Position, rotation and scale counters and a spare byte, laid out like a node's.
    uint32_t changeCounters = 0;
    // Set when a node attaches to one of this owner's nodes; cleared by any detachment.
    uint8_t hasAttachedNodes = 0;
    // The owner's nodes, indexed as the model's node records.
    std::vector<SceneNode*> nodes;

    uint32_t GetNodeCount() const { return static_cast<uint32_t>(nodes.size()); }
};
