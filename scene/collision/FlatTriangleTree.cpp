#include "scene/collision/FlatTriangleTree.h"

#include "scene/collision/CollisionTriangle.h"

#include <limits>

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Contents that no box overlaps and no point is held by: a node without triangles.
PreparedTriangle::Reach NoContents() {
    PreparedTriangle::Reach r;
    r.min = {Infinity, Infinity, Infinity};
    r.max = {-Infinity, -Infinity, -Infinity};
    r.flatMinX = r.flatMinY = Infinity;
    r.flatMaxX = r.flatMaxY = -Infinity;
    return r;
}

// A box bound takes no NaN: the leaf's box test turns a triangle with one down anyway.
void TakeLow(float& bound, float v) {
    if (v < bound) bound = v;
}
void TakeHigh(float& bound, float v) {
    if (v > bound) bound = v;
}
// A point bound opens fully at a NaN: the leaf's point test lets a triangle with one pass.
void TakeFlatLow(float& bound, float v) {
    if (v != v)
        bound = -Infinity;
    else if (v < bound)
        bound = v;
}
void TakeFlatHigh(float& bound, float v) {
    if (v != v)
        bound = Infinity;
    else if (v > bound)
        bound = v;
}

void Widen(PreparedTriangle::Reach& into, const PreparedTriangle::Reach& r) {
    TakeLow(into.min.x, r.min.x), TakeLow(into.min.y, r.min.y), TakeLow(into.min.z, r.min.z);
    TakeHigh(into.max.x, r.max.x), TakeHigh(into.max.y, r.max.y), TakeHigh(into.max.z, r.max.z);
    TakeFlatLow(into.flatMinX, r.flatMinX), TakeFlatLow(into.flatMinY, r.flatMinY);
    TakeFlatHigh(into.flatMaxX, r.flatMaxX), TakeFlatHigh(into.flatMaxY, r.flatMaxY);
}

} // namespace

FlatTriangleTree::FlatTriangleTree() {
    Clear();
}

void FlatTriangleTree::Clear() {
    // A lone empty root, so that a walk always has a node to start from.
    nodes.assign(1, FlatTriangleNode{});
    mins.assign(1, OctreeNode<CollisionTriangle>{}.min);
    maxs.assign(1, OctreeNode<CollisionTriangle>{}.max);
    contents.assign(1, NoContents());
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
    contents.clear();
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
    contents.push_back(NoContents());
    Place(0, root, base, reaches);
    GatherContents();
    nodes.shrink_to_fit();
    mins.shrink_to_fit();
    maxs.shrink_to_fit();
    contents.shrink_to_fit();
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
            Widen(contents[i], reaches[record]);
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
        contents.push_back(NoContents());
    }
    for (size_t k = 0; k < built.children.size(); ++k)
        Place(first + uint32_t(k), *built.children[k], base, reaches);
}

void FlatTriangleTree::GatherContents() {
    // Children come after their parent in the array.
    for (size_t i = nodes.size(); i-- > 0;)
        for (uint32_t k = 0; k < nodes[i].childCount; ++k)
            Widen(contents[i], contents[nodes[i].firstChild + k]);
}
