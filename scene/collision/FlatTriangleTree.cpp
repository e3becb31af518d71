/*
 * Turns a built triangle octree into flat arrays in two passes. Place goes down the built tree,
 * numbers the nodes, gives each triangle a slot and gathers the reach of each leaf; GatherContents
 * then goes back up, widens parents by their children and puts the result on a 16-bit grid. The
 * node array, both bounds arrays and the build's contents share one index, so they must grow
 * together. Clear runs the second pass too, which leaves an empty tree with a valid grid.
 */
#include "scene/collision/FlatTriangleTree.h"

#include "scene/collision/CollisionTriangle.h"

#include <limits>

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// A record no leaf has met yet.
constexpr uint32_t NoSlot = std::numeric_limits<uint32_t>::max();

// Contents that no box overlaps and no point is held by: a node without triangles.
PreparedTriangle::Reach NoContents() {
    PreparedTriangle::Reach r;
    // Inverted bounds are neutral in Widen: the first ordinary reach replaces them, and those of
    // an empty child leave its parent's unchanged.
    r.min = {Infinity, Infinity, Infinity};
    r.max = {-Infinity, -Infinity, -Infinity};
    r.flatMinX = r.flatMinY = Infinity;
    r.flatMaxX = r.flatMaxY = -Infinity;
    return r;
}

// A box bound takes no NaN: the leaf's box test turns a triangle with one down anyway.
void TakeLow(float& bound, float v) {
    // A comparison with NaN is false, so the bound keeps its value.
    if (v < bound) bound = v;
}
void TakeHigh(float& bound, float v) {
    if (v > bound) bound = v;
}
// A point bound opens fully at a NaN: the leaf's point test lets a triangle with one pass.
void TakeFlatLow(float& bound, float v) {
    // Only a NaN differs from itself. The infinity stored in its place then passes up to the
    // ancestors by the ordinary comparison, and no later value can narrow it.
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
    std::vector<PreparedTriangle::Reach> contents(1, NoContents());
    GatherContents(contents);
    leafEntries.clear();
    leafReaches.Clear();
    slotRecords.clear();
}

void FlatTriangleTree::Build(const OctreeNode<CollisionTriangle>& root,
                             const CollisionTriangle* base,
                             const std::vector<PreparedTriangle::Reach>& reaches) {
    nodes.clear();
    mins.clear();
    maxs.clear();
    leafEntries.clear();
    leafReaches.Clear();
    slotRecords.clear();
    Building building;
    // Indexed by record number, so reaches needs an entry for every record the leaves point at.
    building.slotOf.assign(reaches.size(), NoSlot);
    FlatTriangleNode top;
    // Assigns the base part only; childGroup stays 0 until GatherContents sets it.
    static_cast<FlatTreeNode&>(top) = FlatTreeNode::RootOf(root);
    nodes.push_back(top);
    mins.push_back(root.min);
    maxs.push_back(root.max);
    building.contents.push_back(NoContents());
    Place(0, root, base, reaches, building);
    GatherContents(building.contents);
    nodes.shrink_to_fit();
    mins.shrink_to_fit();
    maxs.shrink_to_fit();
    leafEntries.shrink_to_fit();
    leafReaches.Trim();
    slotRecords.shrink_to_fit();
}

// Nodes are reached by index throughout, since the push_backs here and in the recursion may move
// the array and would leave a reference dangling.
void FlatTriangleTree::Place(uint32_t i, const OctreeNode<CollisionTriangle>& built,
                             const CollisionTriangle* base,
                             const std::vector<PreparedTriangle::Reach>& reaches,
                             Building& building) {
    // Leaves in depth-first order, as the walks meet them.
    if (built.isLeaf) {
        nodes[i].firstItem = uint32_t(leafEntries.size());
        nodes[i].itemCount = uint32_t(built.items.size());
        std::vector<PreparedTriangle::Reach> group;
        group.reserve(built.items.size());
        for (const CollisionTriangle* t : built.items) {
            const size_t record = size_t(t - base);
            uint32_t& slot = building.slotOf[record];
            // A triangle held by several leaves keeps its first slot but gets an entry in each
            // leaf. Leaves with records 7, 2 and then 2, 9 give entries with slots 0, 1, 1, 2 and
            // slotRecords 7, 2, 9.
            if (slot == NoSlot) {
                slot = uint32_t(slotRecords.size());
                slotRecords.push_back(uint32_t(record));
            }
            leafEntries.push_back({slot, t->flags});
            group.push_back(reaches[record]);
            Widen(building.contents[i], reaches[record]);
        }
        // The group has the order and length of the entries just added, because firstItem indexes
        // the reaches as well.
        leafReaches.AppendGroup(group);
    }
    const uint32_t first = uint32_t(nodes.size());
    nodes[i].firstChild = first;
    nodes[i].childCount = uint32_t(built.children.size());
    // All children are appended before any is descended into; recursing inside this loop would put
    // grandchildren between siblings and break the run from firstChild.
    for (size_t k = 0; k < built.children.size(); ++k) {
        FlatTriangleNode child;
        static_cast<FlatTreeNode&>(child) = FlatTreeNode::ChildOf(built, k);
        nodes.push_back(child);
        mins.push_back(built.children[k]->min);
        maxs.push_back(built.children[k]->max);
        building.contents.push_back(NoContents());
    }
    for (size_t k = 0; k < built.children.size(); ++k)
        Place(first + uint32_t(k), *built.children[k], base, reaches, building);
}

void FlatTriangleTree::GatherContents(std::vector<PreparedTriangle::Reach>& contents) {
    // Children come after their parent in the array.
    nested = true;
    // Going backwards completes a child before its parent reads it: with children 1 and 2 under
    // node 0 and node 3 under node 1, node 1 takes in 3 before node 0 takes in 1.
    for (size_t i = nodes.size(); i-- > 0;)
        for (uint32_t k = 0; k < nodes[i].childCount; ++k) {
            const uint32_t child = nodes[i].firstChild + k;
            Widen(contents[i], contents[child]);
            const Vec3 &lo = mins[child], &hi = maxs[child];
            // One child outside its parent clears the flag for the whole tree, and so does a NaN
            // bound.
            nested = nested && lo.x >= mins[i].x && lo.y >= mins[i].y && lo.z >= mins[i].z &&
                     hi.x <= maxs[i].x && hi.y <= maxs[i].y && hi.z <= maxs[i].z;
        }
    // One grid over the root's bounds serves all nodes, so a walk can convert its query once;
    // contents that stick out are clamped to the edge.
    grid = ContentGrid(mins.front(), maxs.front());
    childBoxes.clear();
    childFlats.clear();
    for (FlatTriangleNode& node : nodes) {
        if (node.childCount == 0) continue;
        // One number serves both group arrays, which is why they are pushed together below, one
        // element each per node with children.
        node.childGroup = uint32_t(childBoxes.size());
        // Lanes without a child meet nothing.
        ChildBoxes boxes{};
        ChildFlats flats{};
        for (uint32_t k = 0; k < MaxChildren; ++k) {
            for (int axis = 0; axis < 3; ++axis)
                boxes.lo[axis][k] = uint16_t(ContentGrid::Steps), boxes.hi[axis][k] = 0;
            flats.lowX[k] = flats.lowY[k] = uint16_t(ContentGrid::Steps);
            flats.highX[k] = flats.highY[k] = 0;
        }
        // The lanes are fixed arrays, so a node may have at most MaxChildren children.
        for (uint32_t k = 0; k < node.childCount; ++k) {
            const PreparedTriangle::Reach& r = contents[node.firstChild + k];
            // On an axis where the root spans 0 to 65535 the scale is 1, and contents from 10.5 to
            // 20.5 become 10 to 21, never narrower than they were.
            const ContentGrid::Box box = grid.Outward(r.min, r.max);
            for (int axis = 0; axis < 3; ++axis)
                boxes.lo[axis][k] = box.lo[axis], boxes.hi[axis][k] = box.hi[axis];
            flats.lowX[k] = grid.Low(r.flatMinX, 0), flats.lowY[k] = grid.Low(r.flatMinY, 1);
            flats.highX[k] = grid.High(r.flatMaxX, 0), flats.highY[k] = grid.High(r.flatMaxY, 1);
        }
        childBoxes.push_back(boxes);
        childFlats.push_back(flats);
    }
    childBoxes.shrink_to_fit();
    childFlats.shrink_to_fit();
}
