#include "game/objects/camera/ChaseCameraController.h"

#include "tests/game/objects/camera/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A chase camera 5 behind and 1 above a target at the origin, focused 1.5 above it.
class ChaseCameraControllerTest : public CameraRig {
protected:
    void SetUp() override {
        CameraRig::SetUp();
        settings.cameraType = 2;
        settings.distance = 5.0f;
        settings.height = 1.0f;
        settings.focusOffset = {0, 0, 1.5f};
    }

    static float Across(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

} // namespace

TEST_F(ChaseCameraControllerTest, WithoutObstaclesTheZoomStaysWholeAndTheEyeAtTheDistance) {
    ChaseCameraController chase(&settings);
    for (int i = 0; i < 5; ++i) {
        Step(chase);
        EXPECT_EQ(chase.zoom, 1.0f);
        EXPECT_VEC3_NEAR(chase.focus, (Vec3{0, 0, 1.5f}), 1e-5f);
        EXPECT_NEAR(Across(chase.eye, chase.focus), 5.0f, 1e-4f);
    }
    // The eye stands on the line from the focus along the rotation's forward axis.
    Quat turned;
    QuaternionFromEuler(turned, -0.3f, 0.0f, 1.0f);
    chase.SetRotation(turned);
    const Vec3 v = Turned(turned, {0, 1, 0});
    const float along = 5.0f / std::hypot(v.x, v.y);
    EXPECT_VEC3_NEAR(chase.eye,
                     (Vec3{chase.focus.x + v.x * along, chase.focus.y + v.y * along,
                           chase.focus.z + v.z * along}),
                     1e-4f);
}

TEST_F(ChaseCameraControllerTest, AnObstacleZoomsItInAndTheZoomRecoversOnceItIsGone) {
    CollisionBody& wall = AddWall({0, 0.8f, 1.5f}, {20, 1, 20}); // near face 0.3 away
    ChaseCameraController chase(&settings);
    float previous = chase.zoom;
    for (int i = 0; i < 10; ++i) {
        Step(chase);
        EXPECT_LE(chase.zoom, previous);
        previous = chase.zoom;
    }
    EXPECT_FLOAT_EQ(chase.zoom, 0.1f) << "held at the least zoom";
    EXPECT_FLOAT_EQ(chase.focusZoom, 0.1f);
    EXPECT_NEAR(Across(chase.eye, chase.focus), 0.5f, 1e-4f) << "a tenth of the distance";

    wall.enabled = false;
    for (const float expected : {0.28f, 0.424f, 0.5392f}) {
        Step(chase);
        EXPECT_NEAR(chase.zoom, expected, 1e-5f);
    }

    // Without the test the zoom stays where it is, wall or not.
    wall.enabled = true;
    chase.collisionEnabled = false;
    Step(chase, 3);
    EXPECT_NEAR(chase.zoom, 0.5392f, 1e-5f);
}

TEST_F(ChaseCameraControllerTest, ItsTwoPlacementsAStepAdvanceTheTimersByOneStep) {
    ChaseCameraController chase(&settings);
    chase.StartBlend(200);
    chase.SetLookAtTarget({10, 0, 1.5f}, 120, 1.0f, false, false);
    Step(chase);
    EXPECT_EQ(chase.blendTime, 40);
    EXPECT_EQ(chase.lookCountdownMs, 80);
}

TEST_F(ChaseCameraControllerTest, TheFocusSidewaysFollowsTheCameraAndRisesAsItZoomsIn) {
    // The target turned a quarter (its +y to +x), the camera not turned: the sideways part of
    // the offset keeps to the camera's x axis, the rest turns with the target.
    target.Place({1, 2, 3}, {0.0f, 0.0f, 0.70710678f, 0.70710678f});
    settings.focusOffset = {1, 0.5f, 0.6f};
    ChaseCameraController chase(&settings);
    chase.ReadTargets();
    EXPECT_VEC3_NEAR(chase.ComputeFocus(1.0f), (Vec3{2.5f, 2, 3.6f}), 1e-5f);
    // A tenth of the sideways part; the height 1.8 - 0.1 (1.8 - 0.6).
    EXPECT_VEC3_NEAR(chase.ComputeFocus(0.1f), (Vec3{1.6f, 2, 4.68f}), 1e-5f);
}

TEST_F(ChaseCameraControllerTest, AlignedItsBaseRotationLooksAlongTheView) {
    ChaseCameraController chase(&settings);
    Step(chase);
    Quat free;
    QuaternionFromEuler(free, 0.0f, 0.0f, 0.4f);
    chase.SetRotation(free);
    const Quat freeBefore = chase.freeRotation;
    chase.alignAllowed = true;
    Step(chase);
    Vec3 view{chase.focus.x - chase.eye.x, chase.focus.y - chase.eye.y,
              chase.focus.z - chase.eye.z};
    Vec3Normalize(view);
    EXPECT_VEC3_NEAR(Turned(chase.baseRotation, {0, 1, 0}), (Vec3{-view.x, -view.y, -view.z}),
                     1e-4f);
    EXPECT_FLOAT_EQ(chase.freeRotation.z, freeBefore.z);
    EXPECT_FLOAT_EQ(chase.freeRotation.w, freeBefore.w);
}

TEST_F(ChaseCameraControllerTest, ALockedLookAtKeepsTheEyeWhereTheLookPutIt) {
    ChaseCameraController chase(&settings);
    Step(chase);
    chase.SetLookAtTarget({10, 0, 1.5f}, 400, 1.0f, true, false);
    const Vec3 eye = chase.eye;
    Quat other;
    QuaternionFromEuler(other, 0.0f, 0.0f, 2.0f);
    chase.SetRotation(other);
    EXPECT_VEC3_NEAR(chase.eye, eye, 1e-6f);
    EXPECT_LT(chase.eye.x, -4.0f) << "the eye stands opposite the look point";
}
