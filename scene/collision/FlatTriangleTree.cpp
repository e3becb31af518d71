#include "scene/collision/FlatTriangleTree.h"

#include "scene/collision/CollisionTriangle.h"

FlatTriangleTree::FlatTriangleTree() {
    Clear();
}

void FlatTriangleTree::Clear() {
    // A lone empty root, so that a walk always has a node to start from.
    nodes.assign(1, FlatTriangleNode{});
    mins.assign(1, OctreeNode<CollisionTriangle>{}.min);
    maxs.assign(1, OctreeNode<CollisionTriangle>{}.max);
    leafTriangles.clear();
    leafFlags.clear();
    leafReaches.Clear();
}

void FlatTriangleTree::Build(const OctreeNode<CollisionTriangle>& root,
                             const CollisionTriangle* base,
                             const std::vector<PreparedTriangle::Reach>& reaches) {
    nodes.clear();
    mins.clear();
    maxs.clear();
    leafTriangles.clear();
    leafFlags.clear();
    leafReaches.Clear();
    FlatTriangleNode top;
    top.centre = root.centre;
    top.half = {root.max.x - root.centre.x, root.max.y - root.centre.y, root.max.z - root.centre.z};
    top.reachSquared = root.reachSquared;
    nodes.push_back(top);
    mins.push_back(root.min);
    maxs.push_back(root.max);
    Place(0, root, base, reaches);
    nodes.shrink_to_fit();
    mins.shrink_to_fit();
    maxs.shrink_to_fit();
    leafTriangles.shrink_to_fit();
    leafFlags.shrink_to_fit();
    leafReaches.Trim();
}

void FlatTriangleTree::Place(uint32_t i, const OctreeNode<CollisionTriangle>& built,
                             const CollisionTriangle* base,
                             const std::vector<PreparedTriangle::Reach>& reaches) {
    // Leaves in depth-first order, as the walks meet them.
    if (built.isLeaf) {
        nodes[i].firstItem = uint32_t(leafTriangles.size());
        nodes[i].itemCount = uint32_t(built.items.size());
        std::vector<PreparedTriangle::Reach> group;
        group.reserve(built.items.size());
        for (const CollisionTriangle* t : built.items) {
            const size_t record = size_t(t - base);
            leafTriangles.push_back(uint32_t(record));
            leafFlags.push_back(t->flags);
            group.push_back(reaches[record]);
        }
        leafReaches.AppendGroup(group);
    }
    const uint32_t first = uint32_t(nodes.size());
    nodes[i].firstChild = first;
    nodes[i].childCount = uint32_t(built.children.size());
    for (size_t k = 0; k < built.children.size(); ++k) {
        const OctreeNode<CollisionTriangle>::ChildBox& box = built.childBoxes[k];
        FlatTriangleNode child;
        child.centre = box.centre;
        child.half = box.half;
        child.reachSquared = box.reachSquared;
        nodes.push_back(child);
        mins.push_back(built.children[k]->min);
        maxs.push_back(built.children[k]->max);
    }
    for (size_t k = 0; k < built.children.size(); ++k)
        Place(first + uint32_t(k), *built.children[k], base, reaches);
}
