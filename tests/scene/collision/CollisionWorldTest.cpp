/*
 * Checks ray casts against a collision world made of flat squares and box bodies. AddSquare turns
 * a square into two one-sided triangles; the fixture lays out a floor and two walls with it and
 * then calls RebuildTree, without which a new world's triangles are not found. The tests cast rays
 * and compare the hit's point, normal and flags with known values. Some use a world of their own,
 * for ties, the bounds of the tree's root and the instance pointer, and the last one adds and
 * removes bodies after the build.
 */
#include "scene/collision/CollisionWorld.h"

#include "scene/collision/CollisionBody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each surface has its own bit, so a hit tells which surface it was and a ray mask can combine
// several with |.
constexpr uint32_t FloorFlags = 0x1;
constexpr uint32_t NearWallFlags = 0x2;
constexpr uint32_t FarWallFlags = 0x4;

enum Facing { Positive, Negative };

// A square on the plane z = at or x = at, as two triangles whose front faces +axis or -axis.
void AddSquare(CollisionWorld& world, int axis, float at, float half, Facing facing,
               uint32_t flags) {
    // u and v run along x and y for axis 2, and along y and z for axis 0. In both cases u cross v
    // points along the positive axis, so one winding order serves both planes.
    auto point = [&](float u, float v) {
        if (axis == 2) return Vec3{u, v, at};
        return Vec3{at, u, v}; // axis 0
    };
    const Vec3 a = point(-half, -half);
    const Vec3 b = point(half, -half);
    const Vec3 c = point(half, half);
    const Vec3 d = point(-half, half);
    if (facing == Positive) {
        // Seen from the positive side, a, b, c run counterclockwise, which makes that side the
        // front. The two triangles share the diagonal from a to c.
        world.AddTriangle(a, b, c, flags);
        world.AddTriangle(a, c, d, flags);
    } else {
        // Swapping the last two corners reverses the winding and so turns the front to the
        // negative side.
        world.AddTriangle(a, c, b, flags);
        world.AddTriangle(a, d, c, flags);
    }
}

constexpr float NormalTolerance = 1e-2f;

// Compares each component on its own with a strict bound, so a NaN in either vector counts as not
// near.
bool Near(const Vec3& a, const Vec3& b, float Tolerance = 1e-4f) {
    return std::fabs(a.x - b.x) < Tolerance && std::fabs(a.y - b.y) < Tolerance &&
           std::fabs(a.z - b.z) < Tolerance;
}

// A 20 x 20 floor facing up at z = 0 and two walls facing -x at x = 5 and x = 8.
class CollisionWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddSquare(world, 2, 0.0f, 10.0f, Positive, FloorFlags);
        AddSquare(world, 0, 5.0f, 10.0f, Negative, NearWallFlags);
        AddSquare(world, 0, 8.0f, 10.0f, Negative, FarWallFlags);
        world.RebuildTree();
    }
    CollisionWorld world;
};

} // namespace

namespace {

constexpr Vec3 Down{0, 0, -1};
constexpr Vec3 Up{0, 0, 1};
constexpr Vec3 East{1, 0, 0};
constexpr Vec3 West{-1, 0, 0};
constexpr Vec3 Slant{0.70710678f, 0, -0.70710678f};

// What a ray should report. On a miss the point, normal and flags are not compared.
struct Expected {
    bool hits = false;
    Vec3 point, normal;
    uint32_t flags = 0;
};
constexpr Expected Miss{};
constexpr Expected Hit(Vec3 point, Vec3 normal, uint32_t flags) {
    return {true, point, normal, flags};
}

} // namespace

TEST_F(CollisionWorldTest, RaysHitTheNearestFrontFaceWithinTheirLength) {
    // Both ends of a ray count: from z = 150 a length of 150 hits the floor and 149.9 does not,
    // and a ray starting on the floor hits at distance 0. A zero direction is a miss.
    const struct {
        const char* what;
        Vec3 origin, direction;
        float length;
        Expected expected;
    } cases[] = {
        {"down onto the floor", {1, 2, 150}, Down, 300, Hit({1, 2, 0}, Up, FloorFlags)},
        {"a length that just reaches", {1, 2, 150}, Down, 150, Hit({1, 2, 0}, Up, FloorFlags)},
        {"a length short of the floor", {1, 2, 150}, Down, 149.9f, Miss},
        {"from on the floor", {1, 2, 0}, Down, 1, Hit({1, 2, 0}, Up, FloorFlags)},
        {"up from below: the back", {1, 2, -3}, Up, 10, Miss},
        {"away from the floor", {1, 2, 150}, Up, 300, Miss},
        {"beside the floor", {-20, 0, 150}, Down, 300, Miss},
        {"the shared edge of two triangles", {0, 0, 10}, Down, 20, Hit({0, 0, 0}, Up, FloorFlags)},
        {"the floor's outer corner", {10, 10, 10}, Down, 20, Hit({10, 10, 0}, Up, FloorFlags)},
        {"the nearer wall", {0, 0, 1}, East, 100, Hit({5, 0, 1}, West, NearWallFlags)},
        {"from between the walls", {6, 0, 1}, East, 100, Hit({8, 0, 1}, West, FarWallFlags)},
        {"back through the walls", {20, 3, 1}, West, 100, Miss},
        {"slanted onto the floor", {-4, 0, 4}, Slant, 10, Hit({0, 0, 0}, Up, FloorFlags)},
        {"in the floor's plane", {-20, 0, 0}, {0, 1, 0}, 100, Miss},
        {"no direction", {1, 2, 150}, {0, 0, 0}, 300, Miss},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 untouched{7, 7, 7};
        Vec3 point = untouched;
        CollisionHit hit;
        // Marks the hit with a value that no triangle here carries, so that a miss which writes to
        // it shows up below.
        hit.triangle.flags = 0xDEAD;
        ASSERT_EQ(world.RayCast(c.origin, c.direction, c.length, point, hit), c.expected.hits);
        if (!c.expected.hits) {
            EXPECT_TRUE(Near(point, untouched));
            EXPECT_EQ(hit.triangle.flags, 0xDEADu);
            continue;
        }
        EXPECT_TRUE(Near(point, c.expected.point)) << point.x << " " << point.y << " " << point.z;
        // The normal is made unit length by a fast estimate.
        EXPECT_TRUE(Near(hit.normal, c.expected.normal, NormalTolerance));
        EXPECT_EQ(hit.triangle.flags, c.expected.flags);
    }
}

TEST_F(CollisionWorldTest, TheRayFlagsLeaveOutTrianglesWithoutACommonBit) {
    EXPECT_EQ(world.rayFlags, CollisionWorld::DefaultRayFlags);
    Vec3 point;
    CollisionHit hit;
    // The floor's bit 0x1 is not in the mask 0x6, so the downward ray passes through it.
    world.rayFlags = NearWallFlags | FarWallFlags;
    EXPECT_FALSE(world.RayCast({1, 2, 150}, {0, 0, -1}, 300, point, hit));
    // With the mask at 0x4 the eastward ray goes through the near wall at x = 5 and stops at x =
    // 8.
    world.rayFlags = FarWallFlags;
    ASSERT_TRUE(world.RayCast({0, 0, 1}, {1, 0, 0}, 100, point, hit));
    EXPECT_TRUE(Near(point, {8, 0, 1}));
    EXPECT_EQ(hit.triangle.flags, FarWallFlags);
}

TEST(CollisionWorldTreeTest, OfEquallyNearTrianglesTheFirstAddedWins) {
    CollisionWorld world;
    AddSquare(world, 2, 0.0f, 1.0f, Positive, 0x10);
    AddSquare(world, 2, 0.0f, 1.0f, Positive, 0x20);
    world.RebuildTree();
    Vec3 point;
    CollisionHit hit;
    // x = 0.5, y = 0.25 lies off the diagonal, so the ray meets one triangle of each square, both
    // at distance 1, and the order of adding alone decides.
    ASSERT_TRUE(world.RayCast({0.5f, 0.25f, 1}, {0, 0, -1}, 2, point, hit));
    EXPECT_EQ(hit.triangle.flags, 0x10u);
}

TEST(CollisionWorldTreeTest, TrianglesCountAfterTheTreeIsRebuiltAndSetTheRoot) {
    CollisionWorld world;
    EXPECT_EQ(CollisionWorld::GetInstance(), &world);
    Vec3 point;
    CollisionHit hit;
    EXPECT_FALSE(world.RayCast({0, 0, 1}, {0, 0, -1}, 10, point, hit)); // empty

    AddSquare(world, 2, -2.0f, 3.0f, Positive, FloorFlags);
    EXPECT_FALSE(world.RayCast({0, 0, 1}, {0, 0, -1}, 10, point, hit)); // not yet in the tree
    world.RebuildTree();
    ASSERT_TRUE(world.RayCast({0, 0, 1}, {0, 0, -1}, 10, point, hit));
    EXPECT_TRUE(Near(point, {0, 0, -2}));
    // The root is the cube around the geometry, one unit larger below and two above.
    EXPECT_TRUE(Near(world.GetStaticRoot().min, {-4, -4, -6}));
    // The square spans -3 to 3 in x and y and is flat at z = -2, so the cube is 6 wide on each
    // axis and z runs from -5 to 1. Widened, that is -6 to 3.
    EXPECT_TRUE(Near(world.GetStaticRoot().max, {5, 5, 3}));
}

TEST(CollisionWorldTreeTest, TheInstancePointerClearsWhenTheWorldGoes) {
    {
        CollisionWorld world;
        EXPECT_EQ(CollisionWorld::GetInstance(), &world);
    }
    EXPECT_EQ(CollisionWorld::GetInstance(), nullptr);
}

// What comes after the level's tree is built (a spawned prop, a scattered item, a loose triangle)
// is found by the next query, and the dynamic objects added since stay found.
TEST_F(CollisionWorldTest, ObjectsAddedAfterTheBuildAreFoundByTheNextQuery) {
    // The last vector is the full size, not the half: a box of height 1 centred at z = 1 has its
    // top at 1.5.
    CollisionBody mover(CollisionBody::KindBox, FloorFlags, {-3, 0, 1}, {}, {1, 1, 1});
    mover.isStatic = false;
    mover.Refresh();
    world.AddObject(&mover);
    Vec3 point;
    CollisionHit hit;
    ASSERT_TRUE(world.RayCast({-3, 0, 5}, Down, 10, point, hit));
    EXPECT_TRUE(Near(point, {-3, 0, 1.5f}));

    // A crate beyond the built tree's root, on a spot where the floor was the only hit.
    CollisionBody crate(CollisionBody::KindBox, FloorFlags, {2, 30, 1}, {}, {2, 2, 2});
    crate.Refresh();
    world.AddObject(&crate);
    ASSERT_TRUE(world.RayCast({2, 30, 5}, Down, 10, point, hit));
    EXPECT_TRUE(Near(point, {2, 30, 2}));
    ASSERT_TRUE(world.RayCast({2, 0, 5}, Down, 10, point, hit)) << "the floor is still there";
    EXPECT_TRUE(Near(point, {2, 0, 0}));
    ASSERT_TRUE(world.RayCast({-3, 0, 5}, Down, 10, point, hit)) << "so is the moving box";
    EXPECT_TRUE(Near(point, {-3, 0, 1.5f}));

    // No RebuildTree call follows: once a tree has been built, a triangle added later is picked up
    // by the next ray, which now stops at z = 3 above the floor.
    AddSquare(world, 2, 3.0f, 1.0f, Positive, FloorFlags);
    ASSERT_TRUE(world.RayCast({0, 0, 5}, Down, 10, point, hit));
    EXPECT_TRUE(Near(point, {0, 0, 3}));

    // Gone again, the crate leaves nothing behind.
    world.RemoveObject(&crate);
    // The floor ends at y = 10, so with the crate gone nothing lies under this ray.
    EXPECT_FALSE(world.RayCast({2, 30, 5}, Down, 10, point, hit));
    // The fixture's world outlives this local body, so the body is taken out before its lifetime
    // ends.
    world.RemoveObject(&mover);
}
