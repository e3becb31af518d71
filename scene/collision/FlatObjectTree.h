#pragma once
// The static object octree as the world's walks read it: the nodes in one array, each node's
// children side by side in it (in the tree's child order), and each leaf's objects in one run
// of a shared array, the leaves one after another. A walk then reads neighbouring cache lines
// where the built tree sends it through a separate allocation per node and per list.
#include "engine/core/Vec3.h"
#include "scene/collision/FlatTreeNode.h"
#include "scene/collision/OctreeNode.h"

#include <cstdint>
#include <vector>

class CollisionObject;

// A node whose items are the objects of the tree's shared array.
struct FlatObjectNode : FlatTreeNode {};

class FlatObjectTree {
public:
    FlatObjectTree();
    // Lays out the tree under root.
    void Build(const OctreeNode<CollisionObject>& root);
    // Leaves a lone empty root with the bounds of a node never built.
    void Clear();
    // Takes object out of every leaf that holds it, the others keeping their order; whether any
    // did.
    bool Remove(const CollisionObject* object);

    const FlatObjectNode& Root() const { return nodes.front(); }
    const FlatObjectNode& Node(uint32_t i) const { return nodes[i]; }
    // The node's exact bounds, as the build made them.
    const Vec3& Min(const FlatObjectNode& node) const { return mins[IndexOf(node)]; }
    const Vec3& Max(const FlatObjectNode& node) const { return maxs[IndexOf(node)]; }
    CollisionObject* const* Items(const FlatObjectNode& node) const {
        return items.data() + node.firstItem;
    }

private:
    uint32_t IndexOf(const FlatObjectNode& node) const { return uint32_t(&node - nodes.data()); }
    // Fills node i from built and places built's children at the end of the array.
    void Place(uint32_t i, const OctreeNode<CollisionObject>& built);

    std::vector<FlatObjectNode> nodes;
    std::vector<Vec3> mins, maxs; // by node
    std::vector<CollisionObject*> items;
};
