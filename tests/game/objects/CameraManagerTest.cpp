#include "game/objects/CameraManager.h"

#include "scene/graph/CameraNode.h"

#include <gtest/gtest.h>

namespace {

CameraSettings SettingsOfType(int32_t type) {
    CameraSettings settings;
    settings.cameraType = type;
    return settings;
}

} // namespace

TEST(CameraManagerTest, AShortBlendReplacesTheTopAndALongOneOrThePushFlagPushes) {
    CameraNode node;
    CameraManager manager(&node);
    EXPECT_EQ(CameraManager::GetInstance(), &manager);
    EXPECT_EQ(manager.GetCameraNode(), &node);
    EXPECT_EQ(manager.GetActiveController(), nullptr);

    const struct {
        int32_t type, blendMs, pushFlag;
        size_t depth;
    } steps[] = {
        {1, -1, 0, 1},  // an empty stack: pushed
        {2, 0, 0, 1},   // no blend: replaces the top
        {3, 500, 0, 2}, // a blend: pushed over the previous one
        {4, -1, 1, 3},  // the push flag: pushed without blending
        {5, 1, 0, 4},   // 1 ms blends
    };
    for (const auto& step : steps) {
        manager.SetCamera(SettingsOfType(step.type), step.blendMs, 1.0f, -1, step.pushFlag);
        ASSERT_NE(manager.GetActiveController(), nullptr);
        EXPECT_EQ(manager.GetActiveController()->settings.cameraType, step.type);
        EXPECT_EQ(manager.GetActiveController()->blendMs, step.blendMs);
        EXPECT_EQ(manager.GetControllerCount(), step.depth);
    }
}

TEST(CameraManagerTest, ADefaultDescriptionHoldsNoTargetAndZeros) {
    const CameraSettings settings;
    EXPECT_EQ(settings.cameraType, 0);
    EXPECT_EQ(settings.firstTarget, nullptr);
    EXPECT_EQ(settings.secondTarget, nullptr);
    EXPECT_EQ(settings.fieldOfView, CameraSettings::DefaultValue);
    EXPECT_EQ(settings.cameraOffset.y, CameraSettings::DefaultValue);
    EXPECT_FALSE(settings.loaded);
}

TEST(CameraManagerTest, ThePointerClearsWhenTheManagerGoes) {
    {
        CameraManager manager(nullptr);
        manager.Apply(); // no camera node: nothing to apply
        manager.Update();
        EXPECT_EQ(manager.GetUpdateCount(), 1u);
    }
    EXPECT_EQ(CameraManager::GetInstance(), nullptr);
}
