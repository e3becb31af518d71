#include "scene/collision/FlatObjectTree.h"

#include <algorithm>

FlatObjectTree::FlatObjectTree() {
    Clear();
}

void FlatObjectTree::Clear() {
    // A lone empty root, so that a walk always has a node to start from.
    nodes.assign(1, FlatObjectNode{});
    mins.assign(1, OctreeNode<CollisionObject>{}.min);
    maxs.assign(1, OctreeNode<CollisionObject>{}.max);
    items.clear();
}

void FlatObjectTree::Build(const OctreeNode<CollisionObject>& root) {
    nodes.clear();
    mins.clear();
    maxs.clear();
    items.clear();
    nodes.push_back({FlatTreeNode::RootOf(root)});
    mins.push_back(root.min);
    maxs.push_back(root.max);
    Place(0, root);
    nodes.shrink_to_fit();
    mins.shrink_to_fit();
    maxs.shrink_to_fit();
    items.shrink_to_fit();
}

void FlatObjectTree::Place(uint32_t i, const OctreeNode<CollisionObject>& built) {
    // Leaves in depth-first order, as the walks meet them.
    if (built.isLeaf) {
        nodes[i].firstItem = uint32_t(items.size());
        nodes[i].itemCount = uint32_t(built.items.size());
        items.insert(items.end(), built.items.begin(), built.items.end());
    }
    const uint32_t first = uint32_t(nodes.size());
    nodes[i].firstChild = first;
    nodes[i].childCount = uint32_t(built.children.size());
    for (size_t k = 0; k < built.children.size(); ++k) {
        nodes.push_back({FlatTreeNode::ChildOf(built, k)});
        mins.push_back(built.children[k]->min);
        maxs.push_back(built.children[k]->max);
    }
    for (size_t k = 0; k < built.children.size(); ++k)
        Place(first + uint32_t(k), *built.children[k]);
}

bool FlatObjectTree::Remove(const CollisionObject* object) {
    // Each leaf's run closes up in place; the runs keep their starts, so the array only has
    // gaps after the shortened runs.
    bool found = false;
    for (FlatObjectNode& node : nodes) {
        CollisionObject** first = items.data() + node.firstItem;
        CollisionObject** last = first + node.itemCount;
        CollisionObject** kept = std::remove(first, last, object);
        if (kept == last) continue;
        node.itemCount = uint32_t(kept - first);
        found = true;
    }
    return found;
}
