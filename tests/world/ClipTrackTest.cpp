#include "world/ClipTrack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Tolerance = 1e-5f;

VectorTrack PositionTrack(uint32_t firstMode) {
    VectorTrack track;
    track.keys = {{0, {0, 0, 0}, firstMode},
                  {1000, {10, 20, 30}, ClipLinear},
                  {2000, {20, 0, 0}, ClipLinear}};
    return track;
}

// A rotation about Z by the angle whose half is halfDegrees (all keys below share the axis,
// so products and arcs between them add and interpolate half angles).
Quat AboutZ(double halfDegrees) {
    const double r = halfDegrees * M_PI / 180.0;
    return Quat{0.0f, 0.0f, float(std::sin(r)), float(std::cos(r))};
}

void ExpectQuat(const Quat& q, const Quat& expected, const char* what) {
    EXPECT_NEAR(q.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(q.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(q.z, expected.z, Tolerance) << what;
    EXPECT_NEAR(q.w, expected.w, Tolerance) << what;
}

} // namespace

TEST(ClipTrack, FindKeyGivesTheSegmentAtATime) {
    std::vector<VectorKey> keys(3);
    keys[0].timeMs = 100;
    keys[1].timeMs = 500;
    keys[2].timeMs = 900;
    const struct {
        uint32_t t;
        int32_t index;
    } cases[] = {{0, -1}, {99, -1}, {100, 0}, {499, 0}, {500, 1}, {899, 1}, {900, 2}, {5000, 2}};
    for (const auto& c : cases) EXPECT_EQ(ClipTrack::FindKey(keys, c.t), c.index) << c.t;
    EXPECT_EQ(ClipTrack::FindKey(std::vector<VectorKey>{}, 0), -1);
}

TEST(ClipTrack, VectorTrackAtATableOfTimesForEveryMode) {
    const Vec3 current{7, 8, 9};
    const struct {
        uint32_t mode;
        uint32_t t;
        Vec3 expected;
    } cases[] = {
        {ClipStep, 500, {0, 0, 0}},
        {ClipStep, 999, {0, 0, 0}},
        {ClipLinear, 250, {2.5f, 5, 7.5f}},
        {ClipLinear, 500, {5, 10, 15}},
        // Catmull-Rom with the first key doubled: weights -1/16, 9/16, 9/16, -1/16 at f = 0.5.
        {ClipCurve, 500, {4.375f, 11.25f, 16.875f}},
        {ClipNoChange, 500, current},
        {ClipComponentCurve, 500, current},
        {99, 500, current},
        // At a key's time and after the last key, the key's value without interpolation.
        {ClipNoChange, 1000, {10, 20, 30}},
        {ClipCurve, 0, {0, 0, 0}},
        {ClipLinear, 1500, {15, 10, 15}},
        {ClipLinear, 2000, {20, 0, 0}},
        {ClipLinear, 60000, {20, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 v = EvaluateVectorTrack(PositionTrack(c.mode), c.t, current);
        EXPECT_NEAR(v.x, c.expected.x, Tolerance) << c.mode << " at " << c.t;
        EXPECT_NEAR(v.y, c.expected.y, Tolerance) << c.mode << " at " << c.t;
        EXPECT_NEAR(v.z, c.expected.z, Tolerance) << c.mode << " at " << c.t;
    }
}

TEST(ClipTrack, VectorEdgeCases) {
    const Vec3 current{7, 8, 9};
    VectorTrack none;
    EXPECT_EQ(EvaluateVectorTrack(none, 100, current).x, 7.0f);

    VectorTrack one;
    one.keys = {{300, {1, 2, 3}, ClipCurve}};
    for (uint32_t t : {0u, 300u, 9000u}) EXPECT_EQ(EvaluateVectorTrack(one, t, current).y, 2.0f);

    // Before the first key: the first key's value, whatever its mode.
    VectorTrack late = PositionTrack(ClipNoChange);
    late.keys[0].timeMs = 100;
    EXPECT_EQ(EvaluateVectorTrack(late, 50, current).x, 0.0f);

    // Keys that agree within 5e-5 interpolate linearly whatever their mode.
    VectorTrack flat;
    flat.keys = {{0, {1, 1, 1}, ClipNoChange}, {1000, {1.00004f, 1, 1}, ClipCurve}};
    EXPECT_NEAR(EvaluateVectorTrack(flat, 500, current).x, 1.00002f, 1e-6f);
}

TEST(ClipTrack, RotationTrackAtATableOfTimesForEveryMode) {
    const Quat current = AboutZ(-30);
    const Quat q0 = AboutZ(0), q1 = AboutZ(45);
    const struct {
        uint32_t mode;
        uint32_t t;
        Quat expected;
        const char* what;
    } cases[] = {
        {ClipStep, 500, q0, "step"},
        {ClipLinear, 500, AboutZ(22.5), "slerp half way"},
        {ClipLinear, 250, AboutZ(11.25), "slerp a quarter"},
        {ClipComponentCurve, 500, AboutZ(22.5), "component curve, renormalised"},
        {ClipCurve, 500, AboutZ(22.5), "squad half way"},
        // Tangents at -11.25 and 56.25 degrees (half angles); the inner arc at a quarter is
        // at 5.625, blended with the outer 11.25 by 2f(1 - f) = 0.375.
        {ClipCurve, 250, AboutZ(9.140625), "squad a quarter"},
        {ClipNoChange, 500, current, "no change"},
        {3, 500, current, "unknown mode"},
        {ClipCurve, 1000, q1, "at the last key"},
    };
    for (const auto& c : cases) {
        RotationTrack track;
        track.keys = {{0, q0, c.mode}, {1000, q1, ClipLinear}};
        ExpectQuat(EvaluateRotationTrack(track, c.t, current), c.expected, c.what);
    }
}

TEST(ClipTrack, OppositeRotations) {
    const Quat current = AboutZ(10);
    RotationTrack track;
    track.keys = {{0, Quat{0, 0, 0, 1}, ClipLinear}, {1000, Quat{0, 0, 0, -1}, ClipLinear}};
    ExpectQuat(EvaluateRotationTrack(track, 400, current), Quat{0, 0, 0, 1}, "before half way");
    ExpectQuat(EvaluateRotationTrack(track, 600, current), Quat{0, 0, 0, -1}, "after half way");

    // Slightly past a right angle apart: the arc runs from -q0, the shorter way.
    const Quat far{0, 0, 0.7071068f, -0.7071068f};
    track.keys[1].value = far;
    Quat half;
    QuaternionSlerp(half, Quat{0, 0, 0, -1}, far, 0.5f);
    ExpectQuat(EvaluateRotationTrack(track, 500, current), half, "from -q0");
    EXPECT_LT(EvaluateRotationTrack(track, 500, current).w, 0.0f);
    track.keys[1].value = Quat{0, 0, 0, -1};

    // The component curve through opposite keys passes through zero at half way: it holds
    // the segment's start key instead of dividing by a zero length.
    track.keys[0].mode = ClipComponentCurve;
    const Quat q = EvaluateRotationTrack(track, 500, current);
    EXPECT_FALSE(std::isnan(q.w));
    ExpectQuat(q, Quat{0, 0, 0, 1}, "degenerate component curve");
}

TEST(ClipTrack, SquadHelpers) {
    Quat sum;
    QuaternionAdd(sum, Quat{1, 2, 3, 4}, Quat{0.5f, -2, 1, 0});
    ExpectQuat(sum, Quat{1.5f, 0, 4, 4}, "add");

    // Nearly equal rotations blend linearly, without renormalising.
    Quat blend;
    SquadSlerp(blend, Quat{0, 0, 0, 1}, Quat{0, 0, 0.01f, 0.99995f}, 0.5f);
    ExpectQuat(blend, Quat{0, 0, 0.005f, 0.999975f}, "near");

    // A key between two identical neighbours is its own tangent.
    Quat tangent;
    QuaternionSquadTangent(tangent, AboutZ(20), AboutZ(20), AboutZ(20));
    ExpectQuat(tangent, AboutZ(20), "still key");
    QuaternionSquadTangent(tangent, AboutZ(0), AboutZ(0), AboutZ(45));
    ExpectQuat(tangent, AboutZ(-11.25), "first key's tangent");
}
