/*
 * Casts rays into small hand-built worlds and compares the hit point, normal and flags with values
 * worked out by hand. The fixture adds its squares and then rebuilds the tree, since rays find
 * added triangles only after that step. Two further tests use a world of their own, to follow it
 * from empty to filled and to watch the instance pointer. googletest builds a new fixture for each
 * test, so a mask set in one does not reach another.
 */
#include "scene/CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t FloorFlags = 0x1;
constexpr uint32_t NearWallFlags = 0x2;
constexpr uint32_t FarWallFlags = 0x4;

// A square on one axis-aligned plane, as two triangles wound so that (b - a) x (c - a) points
// along +axis.
void AddSquare(CollisionWorld& world, int axis, float at, float half, uint32_t flags) {
    // An axis other than 2 falls through to the x case, so passing 1 would also give a square
    // across x.
    auto point = [&](float u, float v) {
        if (axis == 2) return Vec3{u, v, at};
        return Vec3{at, u, v}; // axis 0
    };
    // The two triangles lie on either side of the shared diagonal u = v. For axis 2 and a half
    // size h, b - a = (2h, 0, 0) and c - a = (2h, 2h, 0), whose cross product points up; swapping
    // two corners would flip the normals the tests expect.
    world.AddTriangle(point(-half, -half), point(half, -half), point(half, half), flags);
    world.AddTriangle(point(-half, -half), point(half, half), point(-half, half), flags);
}

// A floor of 20 x 20 at z = 0 and two walls across the x axis at x = 5 and x = 8.
class CollisionWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddSquare(world, 2, 0.0f, 10.0f, FloorFlags);
        AddSquare(world, 0, 5.0f, 10.0f, NearWallFlags);
        AddSquare(world, 0, 8.0f, 10.0f, FarWallFlags);
        world.RebuildTree();
    }
    CollisionWorld world;
};

// A NaN in either point makes its comparison false, so it counts as not near.
bool Near(const Vec3& a, const Vec3& b) {
    constexpr float Tolerance = 1e-4f;
    return std::fabs(a.x - b.x) < Tolerance && std::fabs(a.y - b.y) < Tolerance &&
           std::fabs(a.z - b.z) < Tolerance;
}

} // namespace

TEST_F(CollisionWorldTest, RaysHitTheNearestTriangleWithinTheirLength) {
    const struct {
        const char* what;
        Vec3 origin, direction;
        float length;
        bool hits;
        Vec3 point, normal;
        uint32_t flags;
    } cases[] = {
        {"down onto the floor",
         {1, 2, 150},
         {0, 0, -1},
         300,
         true,
         {1, 2, 0},
         {0, 0, 1},
         FloorFlags},
        {"a length that just reaches",
         {1, 2, 150},
         {0, 0, -1},
         150,
         true,
         {1, 2, 0},
         {0, 0, 1},
         FloorFlags},
        {"a length short of the floor", {1, 2, 150}, {0, 0, -1}, 149.9f, false, {}, {}, 0},
        {"a direction that is not unit",
         {1, 2, 150},
         {0, 0, -5},
         300,
         true,
         {1, 2, 0},
         {0, 0, 1},
         FloorFlags},
        {"up from below: the back face",
         {1, 2, -3},
         {0, 0, 1},
         10,
         true,
         {1, 2, 0},
         {0, 0, 1},
         FloorFlags},
        {"away from the floor", {1, 2, 150}, {0, 0, 1}, 300, false, {}, {}, 0},
        {"beside the floor", {-20, 0, 150}, {0, 0, -1}, 300, false, {}, {}, 0},
        {"the shared edge of two triangles",
         {0, 0, 10},
         {0, 0, -1},
         20,
         true,
         {0, 0, 0},
         {0, 0, 1},
         FloorFlags},
        {"through both walls: the nearer",
         {0, 0, 1},
         {1, 0, 0},
         100,
         true,
         {5, 0, 1},
         {1, 0, 0},
         NearWallFlags},
        {"from between the walls",
         {6, 0, 1},
         {1, 0, 0},
         100,
         true,
         {8, 0, 1},
         {1, 0, 0},
         FarWallFlags},
        {"back through the walls",
         {20, 3, 1},
         {-1, 0, 0},
         100,
         true,
         {8, 3, 1},
         {1, 0, 0},
         FarWallFlags},
        {"slanted onto the floor",
         {-4, 0, 4},
         {1, 0, -1},
         10,
         true,
         {0, 0, 0},
         {0, 0, 1},
         FloorFlags},
        {"in the floor's plane", {-20, 0, 0}, {0, 1, 0}, 100, false, {}, {}, 0},
        {"no direction", {1, 2, 150}, {0, 0, 0}, 300, false, {}, {}, 0},
        {"a length of 0 off the geometry", {1, 2, 150}, {0, 0, -1}, 0, false, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No expected point is (7, 7, 7) and no expected flags value is 0xDEAD, so a miss that
        // wrote to its outputs would show, and so would a hit that failed to.
        const Vec3 untouched{7, 7, 7};
        Vec3 point = untouched;
        RayHitData hit;
        hit.flags = 0xDEAD;
        ASSERT_EQ(world.RayCast(c.origin, c.direction, c.length, point, hit), c.hits);
        if (!c.hits) {
            EXPECT_TRUE(Near(point, untouched));
            EXPECT_EQ(hit.flags, 0xDEADu);
            continue;
        }
        EXPECT_TRUE(Near(point, c.point)) << point.x << " " << point.y << " " << point.z;
        EXPECT_TRUE(Near(hit.normal, c.normal));
        EXPECT_EQ(hit.flags, c.flags);
    }
}

TEST_F(CollisionWorldTest, TheMaskLeavesOutTrianglesWithoutACommonFlag) {
    Vec3 point;
    RayHitData hit;
    // 0x2 | 0x4 shares no bit with the floor's 0x1, so the ray that hits the floor in the table
    // now passes through it.
    world.rayCastMask = NearWallFlags | FarWallFlags;
    EXPECT_FALSE(world.RayCast({1, 2, 150}, {0, 0, -1}, 300, point, hit));
    // With the near wall at x = 5 left out, the ray goes on to x = 8 instead of stopping at the
    // skipped triangle.
    world.rayCastMask = FarWallFlags;
    ASSERT_TRUE(world.RayCast({0, 0, 1}, {1, 0, 0}, 100, point, hit));
    EXPECT_TRUE(Near(point, {8, 0, 1}));
    EXPECT_EQ(hit.flags, FarWallFlags);
}

// Uses plain TEST under its own suite name: googletest does not let TEST and TEST_F share one, and
// the fixture's world would not start empty.
TEST(CollisionWorldTreeTest, TrianglesCountAfterTheTreeIsRebuiltAndSetTheBounds) {
    CollisionWorld world;
    EXPECT_EQ(CollisionWorld::GetInstance(), &world);
    Vec3 point;
    RayHitData hit;
    EXPECT_FALSE(world.RayCast({0, 0, 1}, {0, 0, -1}, 10, point, hit)); // empty

    AddSquare(world, 2, -2.0f, 3.0f, FloorFlags);
    EXPECT_FALSE(world.RayCast({0, 0, 1}, {0, 0, -1}, 10, point, hit)); // not yet in the tree
    world.RebuildTree();
    ASSERT_TRUE(world.RayCast({0, 0, 1}, {0, 0, -1}, 10, point, hit));
    EXPECT_TRUE(Near(point, {0, 0, -2}));
    // A single square at z = -2 gives a box without thickness: both corners have z = -2.
    EXPECT_TRUE(Near(world.GetBoundsMin(), {-3, -3, -2}));
    EXPECT_TRUE(Near(world.GetBoundsMax(), {3, 3, -2}));
    EXPECT_EQ(world.GetTriangleCount(), 2u);
}

TEST(CollisionWorldTreeTest, TheInstancePointerClearsWhenTheWorldGoes) {
    {
        CollisionWorld world;
        EXPECT_EQ(CollisionWorld::GetInstance(), &world);
    }
    // The inner scope has destroyed the world, and a pointer still set here would dangle.
    EXPECT_EQ(CollisionWorld::GetInstance(), nullptr);
}
