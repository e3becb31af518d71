/*
 * Checks vector normalizing, the closest point on a segment and the meeting point of three planes
 * against results worked out by hand. ExpectNear compares component by component, and a tolerance
 * of 0 demands equal values, which the tests use where an input or output must come through
 * unchanged.
 */
#include "engine/core/Vec3.h"
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

float Length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

TEST(Vec3, NormalizeGivesUnitLengthAndLeavesZeroAlone) {
    const Vec3 cases[] = {{3, 4, 0}, {0, 0, -2}, {1e-3f, 2e-3f, -3e-3f}, {1e4f, 1, 1}, {1, 1, 1}};
    for (const Vec3& c : cases) {
        Vec3 exact = c;
        Vec3Normalize(exact);
        EXPECT_NEAR(Length(exact), 1.0f, 1e-6f);
        EXPECT_GT(exact.x * c.x + exact.y * c.y + exact.z * c.z, 0.0f); // same direction

        Vec3 fast = c;
        Vec3NormalizeFast(fast);
        // The fast version may differ from the exact one by 0.005 per component.
        ExpectNear(fast, exact, 5e-3f);
    }
    Vec3 zero{};
    Vec3Normalize(zero);
    ExpectNear(zero, Vec3{}, 0.0f);
    Vec3NormalizeFast(zero);
    ExpectNear(zero, Vec3{}, 0.0f);
    EXPECT_FALSE(std::isnan(zero.x));
}

TEST(ClosestPointOnSegment, ClampsToTheEndsAndProjectsBetween) {
    const Segment s{{1, 0, 0}, {5, 0, 0}};
    struct Case {
        Vec3 p, expected;
    } cases[] = {
        {{-3, 2, 0}, {1, 0, 0}}, // before the start
        {{9, -1, 4}, {5, 0, 0}}, // beyond the end
        {{2.5f, 7, -3}, {2.5f, 0, 0}},
        {{5, 1, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts far from every expected point, so a call that wrote nothing would fail.
        Vec3 out{-99, -99, -99};
        ClosestPointOnSegment(out, s, c.p);
        ExpectNear(out, c.expected, 1e-5f);
    }
    const Segment slanted{{0, 0, 0}, {2, 2, 0}};
    Vec3 out;
    // (2, 0, 5) dot (2, 2, 0) is 4; divided by the squared length 8 it gives 0.5, halfway along
    // the segment. The z part is perpendicular and drops out.
    ClosestPointOnSegment(out, slanted, Vec3{2, 0, 5});
    ExpectNear(out, Vec3{1, 1, 0}, 1e-5f);
}

TEST(ClosestPointOnSegment, ZeroLengthSegmentGivesItsStart) {
    const Segment s{{2, -1, 3}, {2, -1, 3}};
    Vec3 out;
    // The squared length is 0 here, so a projection that divided by it would yield NaN.
    ClosestPointOnSegment(out, s, Vec3{10, 10, 10});
    ExpectNear(out, Vec3{2, -1, 3}, 0.0f);
}

TEST(PlaneIntersect3, MeetingPlanesGiveTheirCommonPoint) {
    // Makes (h, h, 0) a unit normal, since h * h + h * h = 1; the distance term is scaled by h as
    // well.
    const float h = std::sqrt(0.5f);
    struct Case {
        Plane a, b, c;
        Vec3 expected;
    } cases[] = {
        {{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {1, 2, 3}},
        {{h, h, 0, -2 * h}, {0, 1, 0, -1}, {0, 0, 1, -5}, {1, 1, 5}}, // x + y = 2, y = 1, z = 5
        {{0, 0, -1, 4}, {h, 0, h, 0}, {0, 1, 0, 7}, {-4, -7, 4}},
    };
    for (const Case& c : cases) {
        Vec3 out;
        ASSERT_TRUE(PlaneIntersect3(c.a, c.b, c.c, out));
        ExpectNear(out, c.expected, 1e-5f);
    }
}

TEST(PlaneIntersect3, PlanesWithoutOneCommonPointGiveFalse) {
    const Plane x1{1, 0, 0, -1}, x2{1, 0, 0, -4}, y{0, 1, 0, -2}, z{0, 0, 1, -3};
    // The sevens show that a failed call leaves the output as it was.
    Vec3 out{7, 7, 7};
    EXPECT_FALSE(PlaneIntersect3(x1, x2, z, out)); // the first two are parallel
    EXPECT_FALSE(PlaneIntersect3(x1, y, x2, out)); // the third is parallel to their common line
    ExpectNear(out, Vec3{7, 7, 7}, 0.0f);
}
