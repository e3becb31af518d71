#pragma once
// A node of an octree laid out flat for the walks (a mesh's triangle tree, the world's static
// tree): what a walk tests before entering it, and where its children and items are.
#include "engine/core/Vec3.h"
#include "scene/collision/OctreeNode.h"

#include <cstddef>
#include <cstdint>

struct FlatTreeNode {
    Vec3 centre, half; // half = max - centre, as the built node's child boxes keep it
    float reachSquared = 0.0f;
    uint32_t firstChild = 0; // the children are nodes firstChild .. firstChild + childCount - 1
    uint32_t childCount = 0;
    uint32_t firstItem = 0; // a leaf's items are firstItem .. firstItem + itemCount - 1
    uint32_t itemCount = 0;

    // The built root's box, and that of child k of built, as the built tree keeps them.
    template <class Item>
    static FlatTreeNode RootOf(const OctreeNode<Item>& root) {
        FlatTreeNode node;
        node.centre = root.centre;
        node.half = {root.max.x - root.centre.x, root.max.y - root.centre.y,
                     root.max.z - root.centre.z};
        node.reachSquared = root.reachSquared;
        return node;
    }
    template <class Item>
    static FlatTreeNode ChildOf(const OctreeNode<Item>& built, size_t k) {
        const typename OctreeNode<Item>::ChildBox& box = built.childBoxes[k];
        FlatTreeNode node;
        node.centre = box.centre;
        node.half = box.half;
        node.reachSquared = box.reachSquared;
        return node;
    }
};
