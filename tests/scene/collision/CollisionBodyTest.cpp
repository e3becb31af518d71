/*
 * Checks box bodies and the geometric tests around them with small cases worked out by hand. A
 * body built with a placement and size has its corners, triangles, bounds and radius at once;
 * later setters only mark it dirty, and a refresh brings the derived data up to date. The overlap,
 * sphere, segment and ray cases build their bodies in place and so need no refresh of their own.
 * Two tests compare answers with the library or the full formula by their bits instead of by
 * tolerance.
 */
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionTests.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace collision;

// The comparisons are strict, so a NaN in any component makes the answer false.
bool Near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

// The z part is negative, which turns the opposite way to {0, 0, sin, cos}. The boxes turned with
// it have the same extents either way, and the matrix check takes the absolute value of the turned
// entry.
Quat AboutZ(float angle) {
    return {0, 0, -std::sin(angle / 2), std::cos(angle / 2)};
}

TEST(CollisionBody, AFreshBodyKeepsTheDefaultBoundsUntilItsFirstRefresh) {
    CollisionBody body(CollisionBody::KindBox, 0x1);
    EXPECT_EQ(body.typeBits, CollisionObject::TypeBox);
    EXPECT_TRUE(Near(body.worldMin, {-1, -1, -1}));
    EXPECT_TRUE(Near(body.worldMax, {1, 1, 1}));
    EXPECT_EQ(body.radius, 0.0f);
    EXPECT_EQ(body.corners, nullptr);
}

TEST(CollisionBody, ABoxOfSizeTwoFourSixHasItsCornersBoundsAndSphere) {
    CollisionBody body(CollisionBody::KindBox, 0x1, {}, {}, {2, 4, 6});
    EXPECT_TRUE(Near((*body.corners)[0], {-1, -2, -3}));
    EXPECT_TRUE(Near((*body.corners)[6], {1, 2, 3}));
    EXPECT_TRUE(Near(body.localMin, {-1, -2, -3}));
    EXPECT_TRUE(Near(body.worldMax, {1, 2, 3}));
    EXPECT_FLOAT_EQ(body.radius, std::sqrt(14.0f));
    const CollisionTriangle& top = (*body.triangles)[10];
    EXPECT_EQ(top.vertexA->z, 3.0f);
    EXPECT_EQ(top.vertexB->z, 3.0f);
    EXPECT_EQ(top.vertexC->z, 3.0f);
    Vec3 n = Cross(Sub(*top.vertexB, *top.vertexA), Sub(*top.vertexC, *top.vertexA));
    Vec3Normalize(n);
    EXPECT_TRUE(Near(n, {0, 0, 1}));
    // Every face looks out of the box.
    for (const CollisionTriangle& t : *body.triangles) {
        // The box is centred on the origin, so an outward normal makes a positive product with any
        // point of its face. A triangle wound the other way would give a negative one.
        const Vec3 face = Cross(Sub(*t.vertexB, *t.vertexA), Sub(*t.vertexC, *t.vertexA));
        EXPECT_GT(Dot(face, *t.vertexA), 0.0f);
    }
}

TEST(CollisionBody, ARotatedBoxSwapsItsWorldExtents) {
    CollisionBody body(CollisionBody::KindBox, 0x1, {10, 0, 0}, AboutZ(float(M_PI / 2)), {2, 4, 6});
    // The half sizes 1 and 2 change places: x runs 2 either side of 10, y 1 either side of 0.
    EXPECT_TRUE(Near(body.worldMin, {8, -1, -3}));
    EXPECT_TRUE(Near(body.worldMax, {12, 1, 3}));
}

TEST(CollisionBody, DebugDrawLoadsThePlacementWithoutScaleWhileEnabled) {
    RecordingSystem system;
    CollisionBody body(CollisionBody::KindBox, 0x1, {10, 2, 3}, AboutZ(float(M_PI / 2)), {2, 4, 6});
    body.DebugDraw();
    const MatrixRecord& world = system.renderer->matrices[0];
    EXPECT_EQ(world.version, 1u);
    const float* m = world.matrix.m;
    EXPECT_NEAR(m[0], 0.0f, 1e-6f); // the x axis turned onto y, unscaled
    EXPECT_NEAR(std::fabs(m[1]), 1.0f, 1e-6f);
    EXPECT_NEAR(m[10], 1.0f, 1e-6f);
    EXPECT_EQ(m[12], 10.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    body.enabled = false;
    body.DebugDraw();
    EXPECT_EQ(world.version, 1u);
}

TEST(CollisionBody, SettersIgnoreNearlyEqualValuesAndNearZeroScales) {
    CollisionBody body(CollisionBody::KindBox, 0x1, {1, 1, 1}, {}, {2, 2, 2});
    // Each part differs by about 4e-5 and is taken as equal, while the 6e-5 of the next call marks
    // the body dirty.
    body.SetPosition({1.00004f, 1.00004f, 0.99996f});
    EXPECT_EQ(body.dirty, 0u);
    body.SetPosition({1.00006f, 1, 1});
    EXPECT_EQ(body.dirty, CollisionObject::DirtyPosition);
    body.UpdateIfDirty();
    body.SetRotation({-0.0f, 0, 0, 1});
    EXPECT_EQ(body.dirty, 0u) << "-0 equals +0";
    body.SetScale({0, 2, 2});
    EXPECT_EQ(body.dirty, 0u);
    EXPECT_TRUE(Near(body.scale, {2, 2, 2}));
    // The corners are kept in the body's own frame: half of 2 on each axis, without the position
    // near (1, 1, 1).
    EXPECT_TRUE(Near((*body.corners)[6], {1, 1, 1}));
}

TEST(CollisionBody, TrianglesTakeChangedFlagsAtTheNextRefreshAndTouchNeedsACommonBit) {
    CollisionBody body(CollisionBody::KindBox, 0x1, {}, {}, {1, 1, 1});
    body.collisionFlags = 0x4000;
    EXPECT_EQ((*body.triangles)[0].flags, 0x1u);
    body.Refresh();
    EXPECT_EQ((*body.triangles)[0].flags, 0x4000u);
    body.touchValue = 7;
    // A mask of 0 shares no bit with 0x4000, so the value is hidden from it.
    EXPECT_EQ(body.GetTouchValue(0), 0);
    EXPECT_EQ(body.GetTouchValue(0x4000), 7);
    body.ClearTouchValue();
    EXPECT_EQ(body.GetTouchValue(0x4000), 0);
}

TEST(CollisionPrimitives, FastInverseSquareRootAndDegenerateNormals) {
    EXPECT_EQ(FastInvSqrt(4.0f), 0.5f);
    // The exact value is about 0.7071: the result is an approximation, and this pins how far it is
    // off.
    EXPECT_NEAR(FastInvSqrt(2.0f), 0.7059f, 1e-4f);
    const Vec3 p{1, 1, 1};
    // Three equal points have a zero cross product; the normal must come out as zero, since Near
    // fails on the NaN that dividing by a zero length would give.
    EXPECT_TRUE(Near(FaceNormal(p, p, p), {0, 0, 0}));
}

// Bounds are taken with the library's fmin and fmax rules, bit for bit: signed zeros, NaNs and
// infinities in either place.
TEST(CollisionPrimitives, MinAndMaxAnswerAsTheLibraryDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Read through volatile, so that the compiler's folding cannot stand in for the library.
    volatile float values[] = {0.0f, -0.0f, 1.5f, -2.0f, inf, -inf, nan, -nan, 1e-45f};
    for (const float a : values) {
        for (const float b : values) {
            const Vec3 lo = collision::Min({a, b, a}, {b, a, a});
            const Vec3 hi = collision::Max({a, b, a}, {b, a, a});
            // Which of two zeros or two NaNs fmin answers is left to the implementation, and an
            // optimising compiler answers it otherwise than the library: those pairs are compared
            // by value.
            if (a == 0.0f && b == 0.0f) {
                EXPECT_EQ(lo.x, 0.0f);
                EXPECT_EQ(hi.y, 0.0f);
                continue;
            }
            if (std::isnan(a) && std::isnan(b)) {
                EXPECT_TRUE(std::isnan(lo.x) && std::isnan(lo.y));
                EXPECT_TRUE(std::isnan(hi.x) && std::isnan(hi.y));
                continue;
            }
            // At most one of the two is NaN here, and the other one is then the answer; comparing
            // bits also tells -0 from +0.
            EXPECT_EQ(std::bit_cast<uint32_t>(lo.x), std::bit_cast<uint32_t>(std::fmin(a, b)))
                << a << " " << b;
            EXPECT_EQ(std::bit_cast<uint32_t>(lo.y), std::bit_cast<uint32_t>(std::fmin(b, a)));
            EXPECT_EQ(std::bit_cast<uint32_t>(hi.x), std::bit_cast<uint32_t>(std::fmax(a, b)))
                << a << " " << b;
            EXPECT_EQ(std::bit_cast<uint32_t>(hi.y), std::bit_cast<uint32_t>(std::fmax(b, a)));
        }
    }
}

// An unturned object's frame changes are the full rotation's answers, bit for bit, whatever the
// vector: signed zeros, subnormals, infinities and NaNs.
TEST(CollisionPrimitives, TheIdentityRotatesAsTheFullRotationDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    volatile float values[] = {0.0f, -0.0f, 3.25f, -900.5f, 1e-45f, inf, -inf, nan};
    // Comparing floats would fail on equal NaNs and pass +0 for -0, so the answers are compared as
    // words.
    auto bits = [](const Vec3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    // The second one equals the identity by value but not by bits. Zero times infinity is NaN, so
    // handing back the vector unchanged need not match the full rotation.
    for (const Quat& q : {Quat{}, Quat{-0.0f, -0.0f, -0.0f, 1.0f}})
        for (const float x : values)
            for (const float y : values)
                for (const float z : values) {
                    const Vec3 v{x, y, z};
                    Vec3 full;
                    QuaternionRotateVector(full, q, v);
                    EXPECT_EQ(bits(collision::Rotate(q, v)), bits(full))
                        << x << " " << y << " " << z;
                }
}

TEST(CollisionPrimitives, BoxesOverlapWhenTheyTouchAndNotWhenApart) {
    const struct {
        const char* what;
        Vec3 at;
        Quat rotation;
        bool overlaps;
    } cases[] = {
        {"the same place", {0, 0, 0}, {}, true},
        {"faces touching", {1, 0, 0}, {}, true},
        {"1e-3 apart", {1.001f, 0, 0}, {}, false},
        {"rotated 45 degrees, corner in", {1.2f, 0, 0}, AboutZ(float(M_PI / 4)), true},
        {"rotated 45 degrees, apart", {1.3f, 0, 0}, AboutZ(float(M_PI / 4)), false},
    };
    // Unit boxes touch at a distance of 0.5 + 0.5 = 1. Turned by 45 degrees, the second reaches
    // 0.7071 along x, so contact ends near 1.207, between the cases of 1.2 and 1.3.
    CollisionBody a(CollisionBody::KindBox, 0x1, {}, {}, {1, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionBody b(CollisionBody::KindBox, 0x1, c.at, c.rotation, {1, 1, 1});
        EXPECT_EQ(BoxBoxOverlap(a, b), c.overlaps);
        EXPECT_EQ(a.OverlapWith(b, nullptr, 0x1), c.overlaps);
    }
}

TEST(CollisionPrimitives, TheNearestFaceLooksTowardTheOtherObject) {
    CollisionBody box(CollisionBody::KindBox, 0x1, {}, {}, {2, 2, 2});
    CollisionBody above(CollisionBody::KindBox, 0x1, {0, 0, 5}, {}, {1, 1, 1});
    const CollisionTriangle* face = NearestFace(box, above);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, &(*box.triangles)[10]) << "of two equally near +z faces the first stays";
    CollisionBody corner(CollisionBody::KindBox, 0x1, {5, 5, 5}, {}, {1, 1, 1});
    EXPECT_NE(NearestFace(box, corner), nullptr);
}

TEST(CollisionPrimitives, SpheresTouchBoxesInsideAndAtFacesAsAtEdges) {
    // The last argument of the sphere test is the squared radius. With faces at 1, the distance is
    // 0.1 at 1.1 and 0.3 at 1.3 against a radius of 0.2; beside the edge it is about 0.141.
    CollisionBody box(CollisionBody::KindBox, 0x1, {}, {}, {2, 2, 2});
    EXPECT_TRUE(SphereTouchesBox(box, {0, 0, 0}, 0.0f));
    EXPECT_TRUE(SphereTouchesBox(box, {1.1f, 0, 0}, 0.2f * 0.2f)) << "just outside a face";
    EXPECT_FALSE(SphereTouchesBox(box, {1.3f, 0, 0}, 0.2f * 0.2f));
    EXPECT_TRUE(SphereTouchesBox(box, {1.1f, 1.1f, 0}, 0.2f * 0.2f)) << "beside an edge";
    EXPECT_TRUE(PointInBox(box, {1, 1, 1}));
    EXPECT_FALSE(PointInBox(box, {1.01f, 0, 0}));
}

TEST(CollisionPrimitives, SegmentsAndTrianglesAgainstAxisAlignedBoxes) {
    const Vec3 min{0, 0, 0}, max{1, 1, 1};
    EXPECT_TRUE(SegmentAabbOverlap({-1, 0.5f, 1}, {2, 0.5f, 1}, min, max)) << "grazing a face";
    EXPECT_FALSE(SegmentAabbOverlap({-1, 0.5f, 1.01f}, {2, 0.5f, 1.01f}, min, max));
    EXPECT_FALSE(SegmentAabbOverlap({-1, -1, 0.5f}, {-0.1f, 3, 0.5f}, min, max));
    // All three vertices lie outside the box and the triangle covers its whole top, so a test of
    // vertices alone would miss this.
    EXPECT_TRUE(TriangleAabbOverlap({-1, -1, 1}, {3, -1, 1}, {-1, 3, 1}, min, max))
        << "touching the top";
    EXPECT_FALSE(TriangleAabbOverlap({-1, -1, 1.1f}, {3, -1, 1.1f}, {-1, 3, 1.1f}, min, max));
    EXPECT_FALSE(TriangleAabbOverlap({1.5f, 0, 0}, {3, 0, 0}, {1.5f, 1.5f, 3}, min, max));
}

// In the box's own frame: a quarter turn about z makes it long along x.
TEST(CollisionPrimitives, ASegmentMeetsARotatedBoxThroughAFaceOrFromInside) {
    const float half = 0.70710678f;
    // The box then fills x 8 to 12 and y -0.5 to 0.5. Unturned it would fill x 9.5 to 10.5 and y
    // -2 to 2, and the rows for wholly inside and beside would come out the other way.
    CollisionBody box(CollisionBody::KindBox, 0x1, {10, 0, 0}, {0, 0, half, half}, {1, 4, 1});
    struct Case {
        Vec3 start, end;
        bool meets;
        const char* why;
    } cases[] = {
        {{5, 0, 0}, {15, 0, 0}, true, "through both ends"},
        {{10, 0, 0}, {10, -5, 0}, true, "starting inside"},
        {{11.5f, 0, 0}, {11.8f, 0.1f, 0}, true, "wholly inside"},
        {{5, 1, 0}, {15, 1, 0}, false, "beside the turned box"},
        {{12.5f, 0, 0}, {15, 0, 0}, false, "beyond its end"},
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentMeetsBox(box, c.start, c.end), c.meets) << c.why;
}

TEST(CollisionPrimitives, ABoxRayTakesOnlyFacesSeenFromOutsideUnlessBothSidesAreAsked) {
    CollisionBody box(CollisionBody::KindBox, 0x1, {}, {}, {2, 2, 2});
    CollisionQuery query;
    query.origin = {-5, 0, 0};
    query.direction = {1, 0, 0};
    query.length = 10;
    Vec3 point;
    CollisionHit hit;
    ASSERT_TRUE(box.RayTest(query, point, hit, 0x1));
    EXPECT_TRUE(Near(point, {-1, 0, 0}));
    EXPECT_TRUE(Near(hit.normal, {-1, 0, 0}));
    // From -5 a length of 4 ends at -1, where the face lies: the end point counts.
    query.length = 4; // ends exactly on the face
    EXPECT_TRUE(box.RayTest(query, point, hit, 0x1));
    query.origin = {0, 0, 0};
    EXPECT_FALSE(box.RayTest(query, point, hit, 0x1)) << "leaving from inside";
    // With this flag the back of the face at x = 1 counts too, so the same ray from inside now
    // hits.
    query.flags = CollisionQuery::StopAtFirst;
    ASSERT_TRUE(box.RayTest(query, point, hit, 0x1));
    EXPECT_TRUE(Near(point, {1, 0, 0}));
    // In the face's plane: skipped even when both sides count.
    query.origin = {-5, 0, 1};
    // A miss passes, and so does a hit on the side face at x = -1; what must not happen is a hit
    // at that edge with the normal of the face the ray runs in.
    EXPECT_FALSE(box.RayTest(query, point, hit, 0x1) && Near(point, {-1, 0, 1}) &&
                 hit.normal.z != 0.0f);
}

} // namespace
