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
    EXPECT_EQ(settings.screenWidth, game.GetDisplayRect().Width());
    EXPECT_EQ(settings.screenHeight, game.GetDisplayRect().Height());
    bed.Stop();
    GetGuiSettings() = GuiSettings();
}
