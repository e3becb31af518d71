#pragma once
// A mesh's triangle octree as the walks read it: the nodes in one array, each node's children
// side by side in it (in the tree's child order), and each leaf's triangles (their numbers,
// flags and reach) in runs of arrays that follow the leaves one after another. A walk then
// reads a few neighbouring cache lines where the built tree sends it through separate
// allocations.
#include "engine/core/Vec3.h"
#include "scene/collision/ContentGrid.h"
#include "scene/collision/FlatTreeNode.h"
#include "scene/collision/OctreeNode.h"
#include "scene/collision/PreparedTriangle.h"
#include "scene/collision/ReachColumns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct CollisionTriangle;

// A node whose items are leaf entries, and where its children's contents are.
struct FlatTriangleNode : FlatTreeNode {
    uint32_t childGroup = 0; // where the children's contents are, when it has children
};

class FlatTriangleTree {
public:
    // Lays out the tree under root; base is the first of the triangle records its leaves point
    // at, reaches their reach by record.
    void Build(const OctreeNode<CollisionTriangle>& root, const CollisionTriangle* base,
               const std::vector<PreparedTriangle::Reach>& reaches);
    FlatTriangleTree();
    // Leaves a lone empty root.
    void Clear();

    const FlatTriangleNode& Root() const { return nodes.front(); }
    const FlatTriangleNode& Node(uint32_t i) const { return nodes[i]; }
    uint32_t IndexOf(const FlatTriangleNode& node) const { return uint32_t(&node - nodes.data()); }
    // The node's exact bounds, as the build made them.
    const Vec3& Min(const FlatTriangleNode& node) const { return mins[IndexOf(node)]; }
    const Vec3& Max(const FlatTriangleNode& node) const { return maxs[IndexOf(node)]; }
    // Whether every node's bounds lie within its parent's (inclusive, as PointInside compares):
    // true but where coordinates near the float range's end round a centre past its box.
    bool Nested() const { return nested; }
    // The contents of a node: the union of the reaches of every triangle under it, such that a
    // box or a point that misses it misses each of those reaches by the leaf tests of
    // ReachColumns, so that a walk passes over the node, whose leaves would turn every triangle
    // down before reading it. Kept on the tree's grid for each node's children together, a
    // column a bound, the box and the view from above apart: a walk looks at all the children
    // in one pass over a cache line or two. The walk puts its own box or point on the grid once.
    static constexpr uint32_t MaxChildren = 8;
    const ContentGrid& Grid() const { return grid; }
    // meets[k] = whether the contents of the node's child k overlap the box q, for every k below
    // MaxChildren (those from the node's child count on are meaningless).
    void ChildrenOverlapBox(const FlatTriangleNode& node, const ContentGrid::Box& q,
                            uint8_t* meets) const {
        const ChildBoxes& g = childBoxes[node.childGroup];
        for (uint32_t k = 0; k < MaxChildren; ++k)
            meets[k] = uint8_t((q.lo[0] <= g.hi[0][k]) & (q.lo[1] <= g.hi[1][k]) &
                               (q.lo[2] <= g.hi[2][k]) & (g.lo[0][k] <= q.hi[0]) &
                               (g.lo[1][k] <= q.hi[1]) & (g.lo[2][k] <= q.hi[2]));
    }
    // meets[k] = whether the contents of the node's child k seen from above hold the point p.
    void ChildrenHoldPoint(const FlatTriangleNode& node, const ContentGrid::Point& p,
                           uint8_t* meets) const {
        const ChildFlats& g = childFlats[node.childGroup];
        for (uint32_t k = 0; k < MaxChildren; ++k)
            meets[k] = uint8_t((g.lowX[k] <= p.highX) & (p.lowX <= g.highX[k]) &
                               (g.lowY[k] <= p.highY) & (p.lowY <= g.highY[k]));
    }

    // Asks for the cache lines a walk reads first on entering the node: its children's contents
    // (the view from above for a vertical walk, else the boxes) and the start of its leaf
    // entries and reaches.
    void PrefetchContents(const FlatTriangleNode& node, bool vertical) const {
        if (node.childCount > 0) {
            const char* group = vertical
                                    ? reinterpret_cast<const char*>(&childFlats[node.childGroup])
                                    : reinterpret_cast<const char*>(&childBoxes[node.childGroup]);
            __builtin_prefetch(group);
            __builtin_prefetch(group + 63);
        }
        if (node.itemCount > 0) {
            __builtin_prefetch(&leafEntries[node.firstItem]);
            leafReaches.Prefetch(node.firstItem,
                                 std::min<size_t>(node.itemCount, ReachColumns::Run));
        }
    }

    // Every triangle the leaves hold has one slot, numbered in the order the leaves first meet
    // it, so that what a mesh keeps by slot for a leaf's triangles lies mostly side by side.
    // By leaf entry: the triangle's slot and its flags, side by side, as a walk reads both;
    // reach by leaf entry. By slot: the triangle's record number.
    struct LeafEntry {
        uint32_t slot = 0;
        uint32_t flags = 0;
    };
    const std::vector<LeafEntry>& LeafEntries() const { return leafEntries; }
    const ReachColumns& LeafReaches() const { return leafReaches; }
    const std::vector<uint32_t>& SlotRecords() const { return slotRecords; }

private:
    // What a build keeps until it is done: the reach of each node's contents, and each record's
    // slot.
    struct Building {
        std::vector<PreparedTriangle::Reach> contents;
        std::vector<uint32_t> slotOf;
    };
    // Fills node i from built and places built's children at the end of the array.
    void Place(uint32_t i, const OctreeNode<CollisionTriangle>& built,
               const CollisionTriangle* base, const std::vector<PreparedTriangle::Reach>& reaches,
               Building& building);
    // Each node's contents from its own triangles' and its children's, children first.
    void GatherContents(std::vector<PreparedTriangle::Reach>& contents);

    std::vector<FlatTriangleNode> nodes;
    std::vector<Vec3> mins, maxs; // by node
    bool nested = true;
    // A node's children's contents on the grid, by child: lows of the minima, highs of the
    // maxima.
    struct ChildBoxes {
        uint16_t lo[3][MaxChildren];
        uint16_t hi[3][MaxChildren];
    };
    struct ChildFlats {
        uint16_t lowX[MaxChildren], lowY[MaxChildren], highX[MaxChildren], highY[MaxChildren];
    };

    ContentGrid grid;
    std::vector<ChildBoxes> childBoxes; // by child group
    std::vector<ChildFlats> childFlats; // by child group
    std::vector<LeafEntry> leafEntries;
    ReachColumns leafReaches;
    std::vector<uint32_t> slotRecords;
};
