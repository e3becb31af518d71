#pragma once
// What a mesh works out once per triangle for its segment and box tests: the face normal, the
// edges and the 2D edge terms the tests would otherwise recompute for every query, each computed
// by the very expressions the tests use, so that answers stay the same to the bit; and a reach
// box for a cheap first look.
//
// The reach box is the triangle's bounds widened far beyond what rounding can move a test's
// answer by: a segment or box that misses it cannot pass the full test. A sliver (area small
// against its longest edge, where rounding in the tests grows large) gets an endless reach and
// always takes the full test; so does the view from above of a steep triangle for the vertical
// test.
#include "engine/core/Vec3.h"

// One cache line a triangle: the terms of the segment test and most of the vertical one; the
// rest of the vertical test's terms are kept apart (Thirds), by the same numbering.
struct alignas(64) PreparedTriangle {
    // Below this twice-area over the square of the longest edge a triangle takes every test.
    static constexpr float MinQuality = 0.1f;
    // The widening: this share of the longest edge plus this share of the largest coordinate.
    static constexpr float EdgeSlack = 0.01f;
    static constexpr float CoordinateSlack = 1e-4f;

    // The reach, kept apart from the rest so that a walk reads only it for most triangles.
    struct Reach {
        Vec3 min, max;
        float flatMinX = 0, flatMinY = 0, flatMaxX = 0, flatMaxY = 0; // seen from above
    };

    // The 2D cross products of each edge with the third vertex: A->B with C, A->C with B, C->B
    // with A.
    struct Thirds {
        float ab = 0, ac = 0, cb = 0;
    };

    // From the triangle's vertices in the mesh frame.
    static PreparedTriangle From(const Vec3& a, const Vec3& b, const Vec3& c);
    static Thirds ThirdsOf(const Vec3& a, const Vec3& b, const Vec3& c);
    static Reach ReachOf(const Vec3& a, const Vec3& b, const Vec3& c);

    Vec3 a;
    Vec3 normal;            // (b - a) x (c - a), fast-normalised as the tests make it
    Vec3 ab, ac;            // b - a, c - a
    float cbX = 0, cbY = 0; // b - c seen from above
    float cX = 0, cY = 0;
};
