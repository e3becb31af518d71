#include "game/objects/CameraManager.h"

#include "game/objects/camera/CameraSettings.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/game/objects/FollowCamera.h"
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
        EXPECT_EQ(manager.GetActiveController()->blendDurationMs, 0);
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

TEST(CameraManagerTest, AFollowCameraStandsBehindItsTargetAndLooksAtItsFocus) {
    RenderScene scene; // forward +y, up +z
    CameraNode node;
    CameraManager manager(&node);
    // A quarter turn about z carries the offset (0, -5, 0) to (-5, 0, 0), as it turns a node's
    // points (row vectors).
    PlacedTarget target({10, 0, 0}, {0, 0, 0.70710678f, 0.70710678f});
    CameraSettings follow = FollowCamera(&target);
    FollowWith(manager, follow);
    const Vec3 eye = node.GetPosition();
    EXPECT_NEAR(eye.x, 5.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-4f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-4f);
    // The view carries the direction to the focus onto -z and the world's up into its upper
    // half, with no sideways part.
    const float length = std::sqrt(25.0f + 4.0f);
    Vec3 look, up;
    QuaternionRotateVector(look, node.rotation, {5.0f / length, 0.0f, 2.0f / length});
    QuaternionRotateVector(up, node.rotation, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(look.x, 0.0f, 1e-4f);
    EXPECT_NEAR(look.y, 0.0f, 1e-4f);
    EXPECT_NEAR(look.z, -1.0f, 1e-4f);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_GT(up.y, 0.9f);
    // Without a target, or with another kind of camera, the node stays.
    follow.target1 = nullptr;
    node.SetPositionRotation({1, 2, 3}, {});
    manager.Update();
    EXPECT_EQ(node.GetPosition().x, 1.0f);
}
