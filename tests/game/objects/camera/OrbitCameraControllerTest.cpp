#include "game/objects/camera/OrbitCameraController.h"

#include "tests/game/objects/camera/CameraRig.h"

#include <gtest/gtest.h>

namespace {

// An orbit 5 behind (along +y of) a target at the origin, looking at a point 1.5 above it.
class OrbitCameraControllerTest : public CameraRig {
protected:
    void SetUp() override {
        CameraRig::SetUp();
        settings.cameraType = 1;
        settings.cameraOffset = {0, -5, 0};
        settings.focusOffset = {0, 0, 1.5f};
    }
    const Vec3 focusPoint{0, 0, 1.5f};
};

} // namespace

TEST_F(OrbitCameraControllerTest, StartsItsOffsetsLengthAwayLookingBackAlongIt) {
    OrbitCameraController orbit(&settings);
    EXPECT_FLOAT_EQ(orbit.distance, 5.0f);
    EXPECT_VEC3_NEAR(Turned(orbit.baseRotation, {0, 1, 0}), (Vec3{0, -1, 0}), 1e-6f);
    Step(orbit);
    EXPECT_VEC3_NEAR(orbit.focus, focusPoint, 1e-5f);
    EXPECT_VEC3_NEAR(orbit.eye, (Vec3{0, 5, 1.5f}), 1e-5f);

    // Turned a quarter about the up axis, the eye swings round the focus.
    Quat quarter;
    QuaternionFromEuler(quarter, 0.0f, 0.0f, 1.5707964f);
    orbit.SetRotation(quarter);
    Step(orbit);
    EXPECT_NEAR(Distance(orbit.eye, focusPoint), 5.0f, 1e-4f);
    EXPECT_NEAR(orbit.eye.z, 1.5f, 1e-4f);
    EXPECT_GT(std::fabs(orbit.eye.x), 4.99f);
}

TEST_F(OrbitCameraControllerTest, ObstaclesPullTheEyeInButNeverNearerThanFourTenths) {
    const struct {
        const char* what;
        float wallAt; // the near face's y; 0 for no wall
        uint32_t mask;
        float expected; // the eye's distance from the focus
    } cases[] = {
        {"no wall", 0.0f, LevelCameraCollisionMask, 5.0f},
        {"a wall 2 away", 2.0f, LevelCameraCollisionMask, 1.6f},
        {"a wall 0.3 away", 0.3f, LevelCameraCollisionMask, 0.4f},
        {"a wall 0.05 away", 0.05f, LevelCameraCollisionMask, 0.4f},
        // The sweep reaches 0.7 past the eye: a wall just behind it still pulls it in.
        {"a wall just behind the eye", 5.5f, LevelCameraCollisionMask, 4.1f},
        {"a wall beyond the sweep", 6.0f, LevelCameraCollisionMask, 5.0f},
        {"no camera mask yet", 2.0f, 0, 5.0f},
        {"flags the mask leaves out", 2.0f, 0x10000, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveWalls();
        if (c.wallAt > 0.0f) AddWall({0, c.wallAt + 0.5f, 1.5f}, {20, 1, 20});
        cameraCollisionMask = c.mask;
        OrbitCameraController orbit(&settings);
        Step(orbit, 2);
        EXPECT_NEAR(Distance(orbit.eye, focusPoint), c.expected, 1e-4f);
        EXPECT_NEAR(orbit.eye.x, 0.0f, 1e-5f) << "along the same line";
        EXPECT_GT(orbit.eye.y, 0.0f);
    }
}

TEST_F(OrbitCameraControllerTest, WithoutADistanceTheEyeSitsOnTheTarget) {
    settings.cameraOffset = {0, 0.0005f, 0};
    target.Place({3, 4, 5});
    OrbitCameraController orbit(&settings);
    Step(orbit);
    EXPECT_VEC3_NEAR(orbit.eye, (Vec3{3, 4, 5}), 1e-6f);
    EXPECT_VEC3_NEAR(orbit.focus, (Vec3{3, 4, 6.5f}), 1e-6f);
}

TEST_F(OrbitCameraControllerTest, OnceAppliedTheViewMovesByTheInterpolationSpeed) {
    settings.interpolationSpeed = 0.25f;
    OrbitCameraController orbit(&settings);
    Step(orbit); // placed directly: the manager has not used the view yet
    EXPECT_VEC3_NEAR(orbit.eye, (Vec3{0, 5, 1.5f}), 1e-5f);
    target.Place({4, 0, 0});
    Step(orbit);
    EXPECT_VEC3_NEAR(orbit.eye, (Vec3{1, 5, 1.5f}), 1e-5f);
    EXPECT_VEC3_NEAR(orbit.focus, (Vec3{1, 0, 1.5f}), 1e-5f);
}
