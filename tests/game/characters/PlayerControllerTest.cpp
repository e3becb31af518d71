#include "game/characters/PlayerController.h"

#include <gtest/gtest.h>

TEST(PlayerControllerTest, DestroyPlayerControllerDeletesItOnceAndClearsThePointer) {
    new PlayerController();
    ASSERT_NE(PlayerController::GetInstance(), nullptr);
    DestroyPlayerController(); // the leak checker sees a controller left over
    EXPECT_EQ(PlayerController::GetInstance(), nullptr);
    DestroyPlayerController(); // the second caller finds none
    EXPECT_EQ(PlayerController::GetInstance(), nullptr);
}
