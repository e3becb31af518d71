#include "game/objects/camera/CameraManager.h"

#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/game/objects/camera/FollowCamera.h"
#include "world/CameraTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

TEST(CameraManagerTest, BlendsPushCutsReplaceTheTopAndBadCamerasChangeNothing) {
    CameraNode node;
    CameraManager manager(&node);
    EXPECT_EQ(CameraManager::GetInstance(), &manager);
    EXPECT_EQ(manager.cameraNode, &node);
    EXPECT_EQ(manager.GetActiveController(), nullptr);
    EXPECT_EQ(manager.GetActiveCamera(), nullptr);

    std::array<CameraSettings, 7> cameras;
    cameras[5].cameraType = CameraSettings::LastCameraType + 1;
    cameras[6].cameraType = CameraSettings::FirstCameraType - 1;
    const struct {
        CameraSettings* camera;
        int32_t blendMs;
        bool blendFromPrevious;
        CameraSettings* active;
        size_t depth;
    } steps[] = {
        {&cameras[0], -1, false, &cameras[0], 1},  // an empty stack: pushed
        {&cameras[1], 0, false, &cameras[1], 1},   // a cut: replaces the top
        {&cameras[2], 500, false, &cameras[2], 2}, // blends in over the previous one
        {&cameras[3], -1, true, &cameras[3], 2},   // a cut from the previous rotation
        {&cameras[4], 1, false, &cameras[4], 3},   // 1 ms blends
        {nullptr, 300, false, &cameras[4], 3},     // none: nothing changes
        {&cameras[5], 300, false, &cameras[4], 3}, // an unknown type: nothing changes
        {&cameras[6], 300, false, &cameras[4], 3},
    };
    for (const auto& step : steps) {
        manager.SetCamera(step.camera, step.blendMs, 1.0f, -1, step.blendFromPrevious);
        EXPECT_EQ(manager.GetActiveCamera(), step.active);
        EXPECT_EQ(manager.GetControllerCount(), step.depth);
        EXPECT_EQ(manager.GetActiveController()->blendDuration, 0);
    }
    manager.ClearStack();
    EXPECT_EQ(manager.GetActiveController(), nullptr);
}

TEST(CameraManagerTest, ABlendOverAFullStackIsACut) {
    CameraManager manager(nullptr);
    std::array<CameraSettings, CameraManager::MaxControllers + 1> cameras;
    for (CameraSettings& camera : cameras) manager.SetCamera(&camera, 100, 1.0f, -1, false);
    EXPECT_EQ(manager.GetControllerCount(), CameraManager::MaxControllers);
    EXPECT_EQ(manager.GetActiveCamera(), &cameras.back());
}

TEST(CameraManagerTest, ADescriptionStartsAtZeroWithFixedRotation) {
    const CameraSettings settings;
    EXPECT_EQ(settings.cameraType, 0);
    EXPECT_EQ(settings.target1, nullptr);
    EXPECT_EQ(settings.target2, nullptr);
    EXPECT_EQ(settings.fov, 0.0f);
    EXPECT_EQ(settings.cameraOffset.y, 0.0f);
    EXPECT_EQ(settings.rotationMode, CameraSettings::FixedRotation);
    EXPECT_FALSE(settings.rotatable);
}

TEST(CameraManagerTest, ThePointerClearsWhenTheManagerGoes) {
    {
        CameraManager manager(nullptr);
        manager.Update();
        manager.Apply();
        EXPECT_EQ(manager.GetUpdateCount(), 1u);
    }
    EXPECT_EQ(CameraManager::GetInstance(), nullptr);
}

namespace {

// A target standing at a place, turned by a rotation.
struct PlacedTarget : CameraTarget {
    PlacedTarget(const Vec3& position, const Quat& rotation) {
        targetPosition = position;
        targetRotation = rotation;
    }
};

} // namespace

TEST(CameraManagerTest, AnOrbitCameraStandsOffItsFocusAndLooksAtIt) {
    RenderScene scene; // forward +y, up +z
    CameraNode node;
    CameraManager manager(&node);
    // The focus offset turns with the target: a quarter turn about z leaves (0, 0, 2) as it is;
    // the orbit's own rotation places the eye 5 along +y from the focus.
    PlacedTarget target({10, 0, 0}, {0, 0, 0.70710678f, 0.70710678f});
    CameraSettings follow = FollowCamera(&target);
    FollowWith(manager, follow);
    const Vec3 eye = node.GetPosition();
    EXPECT_NEAR(eye.x, 10.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 5.0f, 1e-4f);
    EXPECT_NEAR(eye.z, 2.0f, 1e-4f);
    // The node's rotation is the look rotation from the eye to the focus: its y axis points
    // back at the eye.
    Vec3 back;
    QuaternionRotateVector(back, node.rotation, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);
    EXPECT_NEAR(node.rotation.w, 1.0f, 1e-6f); // looking along -y is no turn at all
}
