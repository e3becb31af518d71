#pragma once
// A 16-bit grid over a box, on which a tree keeps its nodes' contents small enough for a walk
// to look at all of a node's children in a cache line or two. Lows round down and highs round
// up from one monotone expression, so that whenever a <= b holds in floats, Low (a) <= High (b)
// holds on the grid: a grid test passes whatever the float test passes. Values beyond the box
// (infinities too) clamp to its edges; a NaN takes the edge that lets every test pass.
#include "engine/core/Vec3.h"

#include <cmath>
#include <cstdint>

class ContentGrid {
public:
    static constexpr float Steps = 65535.0f;

    struct Box {
        uint16_t lo[3] = {0, 0, 0};
        uint16_t hi[3] = {0, 0, 0};
    };
    // A point seen from above, rounded both ways.
    struct Point {
        uint16_t lowX = 0, lowY = 0, highX = 0, highY = 0;
    };

    ContentGrid() = default;
    // The grid over min..max (a box of some size on each axis).
    ContentGrid(const Vec3& min, const Vec3& max)
        : base{min.x, min.y, min.z}, scale{Scale(min.x, max.x), Scale(min.y, max.y),
                                           Scale(min.z, max.z)} {}

    // Truncation rounds down above 0; one step more than it rounds up.
    uint16_t Low(float v, int axis) const {
        const float f = (v - base[axis]) * scale[axis];
        return !(f > 0.0f) ? uint16_t(0) : f >= Steps ? uint16_t(Steps) : uint16_t(f);
    }
    uint16_t High(float v, int axis) const {
        const float f = (v - base[axis]) * scale[axis];
        return !(f < Steps - 1.0f) ? uint16_t(Steps)
               : f <= 0.0f         ? uint16_t(0)
                                   : uint16_t(uint16_t(f) + 1);
    }
    // The box lo..hi rounded outward.
    Box Outward(const Vec3& lo, const Vec3& hi) const {
        return {{Low(lo.x, 0), Low(lo.y, 1), Low(lo.z, 2)},
                {High(hi.x, 0), High(hi.y, 1), High(hi.z, 2)}};
    }
    Point Flat(float x, float y) const { return {Low(x, 0), Low(y, 1), High(x, 0), High(y, 1)}; }

private:
    // Steps over the extent; a box without extent on an axis takes one step per unit.
    static float Scale(float lo, float hi) {
        const float extent = hi - lo;
        return extent > 0.0f && std::isfinite(extent) ? Steps / extent : 1.0f;
    }

    float base[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
};
