#include "app/android/Glue.h"
#include "app/game/Game.h"
#include "gui/GuiSettings.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

// The 2D layer learns the game's facts at start-up: the screen scale and size.
TEST(GameGuiSettingsTest, InitRecordsTheScreenForThe2DLayer) {
    GlTestBed gl(64, 64);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    GetGuiSettings() = GuiSettings();
    GameTestBed bed;
    Game& game = bed.Start(true);
    const GuiSettings& settings = GetGuiSettings();
    EXPECT_FLOAT_EQ(settings.uiPositionScale, game.uiPositionScale);
    int width = 0, height = 0;
    GetGlueScreenSize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_EQ(settings.screenWidth, width); // the host's pixels, not the virtual display
    EXPECT_EQ(settings.screenHeight, height);
    bed.Stop();
    GetGuiSettings() = GuiSettings();
}
