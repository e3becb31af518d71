#include "app/game/Game.h"
#include "gui/TouchManager.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

namespace {

// A game with the renderer on an offscreen surface, so that the display is the 960 x 640
// virtual resolution.
TEST(GameTouchTest, TouchesAreScaledToTheTouchManagersSpace) {
    GlTestBed gl(64, 64);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    GameTestBed bed;
    Game& game = bed.Start(true);
    EXPECT_EQ(game.GetDisplayRect().Width(), 960);
    EXPECT_TRUE(IsLargeScreen());
    EXPECT_FLOAT_EQ(game.uiPositionScale, 0.5f);

    TouchManager* touches = TouchManager::GetInstance();
    game.OnTouchDown(0, 960, 640);
    touches->Update();
    EXPECT_EQ(touches->GetSlot(0).curX, 480);
    EXPECT_EQ(touches->GetSlot(0).curY, 320);
    game.OnTouchMove(0, 101, 33);
    touches->Update();
    EXPECT_EQ(touches->GetSlot(0).curX, 50);
    EXPECT_EQ(touches->GetSlot(0).curY, 16);
    game.OnTouchCancel(0, 960, 640);
    touches->Update();
    EXPECT_EQ(touches->GetSlot(0).state, TouchManager::Cancel);
    EXPECT_EQ(touches->GetSlot(0).curX, 480);
    EXPECT_EQ(touches->GetSlot(0).curY, 320);
    game.OnTouchUp(1, 2, 2); // a pointer that never went down
    touches->Update();
    bed.Stop();
}

} // namespace
