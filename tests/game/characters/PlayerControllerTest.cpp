#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/graph/CameraNode.h"

#include <gtest/gtest.h>

TEST(PlayerControllerTest, DestroyPlayerControllerDeletesItOnceAndClearsThePointer) {
    new PlayerController();
    ASSERT_NE(PlayerController::GetInstance(), nullptr);
    DestroyPlayerController(); // the leak checker sees a controller left over
    EXPECT_EQ(PlayerController::GetInstance(), nullptr);
    DestroyPlayerController(); // the second caller finds none
    EXPECT_EQ(PlayerController::GetInstance(), nullptr);
}

// A new controller starts on foot: a riding camera left set from before is cleared.
TEST(PlayerControllerTest, ANewControllerClearsTheRidingCamera) {
    CameraNode node{Vec3{}, Quat{}};
    CameraManager cameras(&node);
    cameras.riding = true;
    auto* controller = new PlayerController();
    EXPECT_FALSE(cameras.riding);
    delete controller;
}
