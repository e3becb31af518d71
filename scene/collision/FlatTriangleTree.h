#pragma once
// A mesh's triangle octree as the walks read it: the nodes in one array, each node's children
// side by side in it (in the tree's child order), and each leaf's triangles (their numbers,
// flags and reach) in runs of arrays that follow the leaves one after another. A walk then
// reads a few neighbouring cache lines where the built tree sends it through separate
// allocations.
#include "engine/core/Vec3.h"
#include "scene/collision/OctreeNode.h"
#include "scene/collision/PreparedTriangle.h"
#include "scene/collision/ReachColumns.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CollisionTriangle;

// What a walk tests before entering a node, and where its children and triangles are.
struct FlatTriangleNode {
    Vec3 centre, half; // half = max - centre, as the built node's child boxes keep it
    float reachSquared = 0.0f;
    uint32_t firstChild = 0; // the children are nodes firstChild .. firstChild + childCount - 1
    uint32_t childCount = 0;
    uint32_t firstItem = 0; // a leaf's triangles are leaf entries firstItem .. + itemCount - 1
    uint32_t itemCount = 0;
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
    // The union of the reaches of every triangle under the node, such that a box or a point
    // that misses it misses each of those reaches by the leaf tests of ReachColumns: a walk
    // passes over the node, whose leaves would turn every triangle down before reading it.
    const PreparedTriangle::Reach& Contents(const FlatTriangleNode& node) const {
        return contents[IndexOf(node)];
    }
    // The leaf tests of ReachColumns against a node's contents.
    static bool ContentsOverlapBox(const PreparedTriangle::Reach& r, const Vec3& lo,
                                   const Vec3& hi) {
        return (lo.x <= r.max.x) & (lo.y <= r.max.y) & (lo.z <= r.max.z) & (r.min.x <= hi.x) &
               (r.min.y <= hi.y) & (r.min.z <= hi.z);
    }
    static bool ContentsHoldPoint(const PreparedTriangle::Reach& r, float x, float y) {
        return !(x < r.flatMinX) & !(x > r.flatMaxX) & !(y < r.flatMinY) & !(y > r.flatMaxY);
    }

    // By leaf entry: the triangle's record number and its flags; reach by leaf entry.
    const std::vector<uint32_t>& LeafTriangles() const { return leafTriangles; }
    const std::vector<uint32_t>& LeafFlags() const { return leafFlags; }
    const ReachColumns& LeafReaches() const { return leafReaches; }

private:
    // Fills node i from built and places built's children at the end of the array.
    void Place(uint32_t i, const OctreeNode<CollisionTriangle>& built,
               const CollisionTriangle* base, const std::vector<PreparedTriangle::Reach>& reaches);
    // Each node's contents from its own triangles' and its children's, children first.
    void GatherContents();

    std::vector<FlatTriangleNode> nodes;
    std::vector<Vec3> mins, maxs;                  // by node
    std::vector<PreparedTriangle::Reach> contents; // by node
    std::vector<uint32_t> leafTriangles, leafFlags;
    ReachColumns leafReaches;
};
