#include "scene/collision/CollisionGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The outline as indices of the given vertices (-1 for a point that is none of them).
std::vector<int> Outline(const std::vector<Vec3>& vertices,
                         const std::vector<CollisionGeometry::IndexedTriangle>& triangles) {
    CollisionGeometry mesh;
    EXPECT_TRUE(mesh.SetTriangles(vertices, triangles));
    std::vector<Vec3> points;
    mesh.BuildOutline(points);
    std::vector<int> indices;
    for (const Vec3& p : points) {
        int found = -1;
        for (size_t i = 0; i < vertices.size(); ++i)
            if (p.x == vertices[i].x && p.y == vertices[i].y && p.z == vertices[i].z)
                found = int(i);
        indices.push_back(found);
    }
    return indices;
}

TEST(CollisionOutline, ASquareOfTwoTrianglesStartsAtItsUnsharedCorner) {
    const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(Outline(square, {{0, 1, 2, 1}, {0, 2, 3, 1}}), (std::vector<int>{1, 2, 3, 0}));
}

TEST(CollisionOutline, AFanYieldsThePolygonInFanOrder) {
    std::vector<Vec3> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({std::cos(float(i) * 1.0471976f), std::sin(float(i) * 1.0471976f), 0});
    const std::vector<int> ring =
        Outline(hexagon, {{0, 1, 2, 1}, {0, 2, 3, 1}, {0, 3, 4, 1}, {0, 4, 5, 1}});
    ASSERT_EQ(ring.size(), 6u);
    // A cyclic run of 0..5 in order.
    size_t start = 0;
    while (ring[start] != 0) ++start;
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ring[(start + i) % 6], int(i));
}

TEST(CollisionOutline, NearlyEqualVerticesAreOneAndSmallMeshesHaveNoOutline) {
    // Vertex 4 repeats vertex 2 within the tolerance; the later one stands for both.
    const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1.00004f, 1, 0}};
    EXPECT_EQ(Outline(square, {{0, 1, 2, 1}, {0, 4, 3, 1}}), (std::vector<int>{1, 4, 3, 0}));
    EXPECT_TRUE(Outline({{0, 0, 0}, {1, 0, 0}}, {}).empty());
    EXPECT_TRUE(Outline(square, {}).empty());
    // Two triangles sharing no edge: the part reached from the start only.
    const std::vector<Vec3> apart = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                     {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    EXPECT_EQ(Outline(apart, {{0, 1, 2, 1}, {3, 4, 5, 1}}).size(), 3u);
}

} // namespace
