#pragma once
// A node of the octrees that sort collision objects and mesh triangles: items only in leaves,
// an item straddling octant borders in every leaf it overlaps.
#include "engine/core/Vec3.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <class Item>
struct OctreeNode {
    Vec3 min{-1, -1, -1};
    Vec3 max{1, 1, 1};
    std::vector<Item*> items;
    std::vector<std::unique_ptr<OctreeNode>> children;
    bool isLeaf = false;
    // Centre() and a quarter of DiagonalSquared() (the squared radius of the bounding sphere),
    // kept by the build.
    Vec3 centre;
    float reachSquared = 0.0f;
    // Each child's centre, half size (max - centre) and reachSquared, in the node itself, so
    // that the walks test the children without visiting them.
    struct ChildBox {
        Vec3 centre, half;
        float reachSquared = 0.0f;
    };
    std::array<ChildBox, 8> childBoxes;

    // Empties the node and deletes its children; bounds and leaf mark stay.
    void Clear() {
        items.clear();
        children.clear();
    }
    // Takes item out of every leaf that holds it; whether any did.
    bool Remove(const Item* item) {
        bool found = false;
        if (isLeaf) {
            for (size_t i = items.size(); i-- > 0;) {
                if (items[i] != item) continue;
                items.erase(items.begin() + ptrdiff_t(i));
                found = true;
            }
        }
        for (auto& child : children) found = child->Remove(item) || found;
        return found;
    }
    Vec3 Centre() const {
        return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    }
    float DiagonalSquared() const {
        const float x = max.x - min.x, y = max.y - min.y, z = max.z - min.z;
        return x * x + y * y + z * z;
    }
    // The cube around the union min..max, one unit larger below and two above.
    void MakeRootCube(const Vec3& unionMin, const Vec3& unionMax) {
        const Vec3 c{(unionMin.x + unionMax.x) * 0.5f, (unionMin.y + unionMax.y) * 0.5f,
                     (unionMin.z + unionMax.z) * 0.5f};
        const float h = std::fmax(std::fmax(unionMax.x - unionMin.x, unionMax.y - unionMin.y),
                                  unionMax.z - unionMin.z) *
                        0.5f;
        min = {c.x - h - 1.0f, c.y - h - 1.0f, c.z - h - 1.0f};
        max = {c.x + h + 2.0f, c.y + h + 2.0f, c.z + h + 2.0f};
    }
};

// Squared half diagonals above which a node with more than SplitCount items splits: 18 and 12
// squared, the larger for worlds whose root diagonal exceeds BigDiagonal.
struct OctreeSplitRule {
    static constexpr size_t SplitCount = 5;
    static constexpr float BigThreshold = 324.0f;
    static constexpr float SmallThreshold = 144.0f;
    static constexpr float BigDiagonal = 20.0f;
    // Below this depth nothing splits: level-sized content stops earlier by the thresholds,
    // while a hostile mesh of slivers spanning a huge root would multiply without end.
    static constexpr int MaxDepth = 8;
};

// Places the candidates in node and below; returns how many it placed. Shape answers
// Takes (item), Inside (item, node), Overlaps (item, node) and Encloses (item, node). A
// candidate inside a node is nulled in the list so that later siblings do not see it.
template <class Item, class Shape>
size_t BuildOctree(OctreeNode<Item>& node, std::vector<Item*>& candidates, bool big,
                   const Shape& shape, int depth = 0) {
    node.centre = node.Centre();
    node.reachSquared = node.DiagonalSquared() * 0.25f;
    size_t placed = 0, enclosing = 0;
    for (Item*& candidate : candidates) {
        if (candidate == nullptr || !shape.Takes(*candidate)) continue;
        const bool inside = shape.Inside(*candidate, node);
        if (!inside && !shape.Overlaps(*candidate, node)) continue;
        node.items.push_back(candidate);
        ++placed;
        if (shape.Encloses(*candidate, node)) ++enclosing;
        if (inside) candidate = nullptr;
    }
    const float threshold = big ? OctreeSplitRule::BigThreshold : OctreeSplitRule::SmallThreshold;
    if (depth >= OctreeSplitRule::MaxDepth || placed - enclosing <= OctreeSplitRule::SplitCount ||
        !(threshold < node.DiagonalSquared() * 0.25f)) {
        node.items.shrink_to_fit();
        node.isLeaf = true;
        return placed;
    }
    const Vec3 c = node.Centre();
    size_t total = 0;
    for (int i = 0; i < 8; ++i) {
        // Corner order: y varies fastest, then x, then z.
        const Vec3 corner{(i & 2) ? node.max.x : node.min.x, (i & 1) ? node.max.y : node.min.y,
                          (i & 4) ? node.max.z : node.min.z};
        auto child = std::make_unique<OctreeNode<Item>>();
        child->min = {std::fmin(corner.x, c.x), std::fmin(corner.y, c.y), std::fmin(corner.z, c.z)};
        child->max = {std::fmax(corner.x, c.x), std::fmax(corner.y, c.y), std::fmax(corner.z, c.z)};
        const size_t got = BuildOctree(*child, node.items, big, shape, depth + 1);
        if (got == 0) continue;
        total += got;
        node.children.push_back(std::move(child));
    }
    node.children.shrink_to_fit();
    for (size_t i = 0; i < node.children.size(); ++i) {
        const OctreeNode<Item>& child = *node.children[i];
        const Vec3& c = child.centre;
        node.childBoxes[i] = {
            c, {child.max.x - c.x, child.max.y - c.y, child.max.z - c.z}, child.reachSquared};
    }
    node.items.clear();
    node.items.shrink_to_fit();
    node.isLeaf = false;
    return total;
}
