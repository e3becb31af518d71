// Where the preview model stands: its box centre on the frame's ray 2.5 units out, its size by
// the largest face diagonal, the turn kept when the camera looks along its up axis.
#include "gui/menus/PreviewPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace preview_placement;

// Looking down -z with y up, from (1, 2, 3).
const Camera Level{{1, 2, 3}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
constexpr int32_t Vw = 960, Vh = 640; // GUI scale 2: 240 x 160 half units

Vec3 CentreInWorld(const Pose& pose, const Vec3& boxMin, const Vec3& boxMax) {
    Vec3 c{(boxMin.x + boxMax.x) * 0.5f * pose.scale, (boxMin.y + boxMax.y) * 0.5f * pose.scale,
           (boxMin.z + boxMax.z) * 0.5f * pose.scale};
    Vec3 r;
    QuaternionRotateVector(r, pose.rotation, c);
    return {pose.position.x + r.x, pose.position.y + r.y, pose.position.z + r.z};
}

TEST(PreviewPlacement, BoxCentreLandsOnTheFramesRay) {
    const Vec3 boxMin{2, 0, -1}, boxMax{4, 3, 1}; // off the origin
    struct Case {
        Frame frame;
        float nx, ny;
    } cases[] = {
        {{220, 140, 40, 40, 0.9f, false}, 0, 0},             // centred frame
        {{0, 0, 240, 160, 0.75f, false}, -0.5f, 0.5f},       // top left quarter
        {{360, 200, 120, 120, 1.14f, true}, 0.75f, -0.625f}, // lower right, tilted
    };
    for (float angle : {0.0f, 1.0f, -2.5f}) {
        for (const Case& c : cases) {
            Quat last;
            Pose pose;
            ASSERT_TRUE(Place(boxMin, boxMax, Level, c.frame, Vw, Vh, angle, last, pose));
            Vec3 w = CentreInWorld(pose, boxMin, boxMax);
            EXPECT_NEAR(w.x, 1 + 1.5f * c.nx, 1e-4f);
            EXPECT_NEAR(w.y, 2 + 0.85f * c.ny, 1e-4f);
            EXPECT_NEAR(w.z, 3 - 2.5f, 1e-4f);
            float len =
                std::sqrt(pose.rotation.x * pose.rotation.x + pose.rotation.y * pose.rotation.y +
                          pose.rotation.z * pose.rotation.z + pose.rotation.w * pose.rotation.w);
            EXPECT_NEAR(len, 1, 1e-4f);
        }
    }
}

TEST(PreviewPlacement, ScalesByTheLargestFaceDiagonal) {
    const Frame frame{220, 140, 40, 40, 0.9f, false};
    struct Case {
        Vec3 boxMin, boxMax;
        float diagonal;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 1}, 5},  // the x-y face
        {{0, 0, 0}, {0, 6, 8}, 10}, // flat in x: still the y-z face
        {{-1, -1, -1}, {1, 1, 1}, std::sqrt(8.0f)},
    };
    for (const Case& c : cases) {
        Quat last;
        Pose pose;
        ASSERT_TRUE(Place(c.boxMin, c.boxMax, Level, frame, Vw, Vh, 0, last, pose));
        EXPECT_NEAR(pose.scale, 0.9f / c.diagonal, 1e-6f);
    }
}

TEST(PreviewPlacement, TurnsAboutTheUpAxis) {
    const Frame frame{220, 140, 40, 40, 0.9f, false};
    const Vec3 boxMin{-1, -1, -1}, boxMax{1, 1, 1};
    Quat last;
    Pose a, b;
    ASSERT_TRUE(Place(boxMin, boxMax, Level, frame, Vw, Vh, 0, last, a));
    ASSERT_TRUE(Place(boxMin, boxMax, Level, frame, Vw, Vh, 1.0f, last, b));
    // The up axis is turned into the same direction at every angle; the right axis is not.
    Vec3 upA, upB, xA, xB;
    QuaternionRotateVector(upA, a.rotation, {0, 0, 1});
    QuaternionRotateVector(upB, b.rotation, {0, 0, 1});
    QuaternionRotateVector(xA, a.rotation, {1, 0, 0});
    QuaternionRotateVector(xB, b.rotation, {1, 0, 0});
    EXPECT_NEAR(upA.x, upB.x, 1e-4f);
    EXPECT_NEAR(upA.y, upB.y, 1e-4f);
    EXPECT_NEAR(upA.z, upB.z, 1e-4f);
    EXPECT_NEAR(std::abs(upA.y), 1, 1e-4f); // the model's z stands along the camera's up
    float cosTurn = xA.x * xB.x + xA.y * xB.y + xA.z * xB.z;
    EXPECT_NEAR(cosTurn, std::cos(1.0f), 1e-4f);
}

TEST(PreviewPlacement, CameraAlongItsUpAxisKeepsTheLastTurn) {
    const Frame frame{220, 140, 40, 40, 0.9f, false};
    const Vec3 boxMin{-1, -1, -1}, boxMax{1, 1, 1};
    Quat last;
    Pose before;
    ASSERT_TRUE(Place(boxMin, boxMax, Level, frame, Vw, Vh, 0.5f, last, before));
    const Camera down{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    Pose pose;
    ASSERT_TRUE(Place(boxMin, boxMax, down, frame, Vw, Vh, 2.0f, last, pose));
    EXPECT_FLOAT_EQ(pose.rotation.x, before.rotation.x);
    EXPECT_FLOAT_EQ(pose.rotation.y, before.rotation.y);
    EXPECT_FLOAT_EQ(pose.rotation.z, before.rotation.z);
    EXPECT_FLOAT_EQ(pose.rotation.w, before.rotation.w);
    EXPECT_TRUE(std::isfinite(pose.position.x) && std::isfinite(pose.position.y));
}

TEST(PreviewPlacement, NothingToDrawWithoutSize) {
    const Frame frame{220, 140, 40, 40, 0.9f, false};
    Quat last;
    Pose pose;
    pose.scale = 7;
    EXPECT_FALSE(Place({1, 1, 1}, {1, 1, 1}, Level, frame, Vw, Vh, 0, last, pose)); // D = 0
    EXPECT_FALSE(Place({0, 0, 0}, {NAN, 1, 1}, Level, frame, Vw, Vh, 0, last, pose));
    EXPECT_FALSE(Place({0, 0, 0}, {1, 1, 1}, Level, frame, 0, Vh, 0, last, pose));
    EXPECT_EQ(pose.scale, 7);
    // A viewport narrower than the GUI still places (scale 1).
    EXPECT_TRUE(Place({0, 0, 0}, {1, 1, 1}, Level, frame, 320, 240, 0, last, pose));
}

} // namespace
