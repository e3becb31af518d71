// The demo's interface sprites as makesprite builds them: loaded through the sprite bank from
// the built game data and painted by the loading screen on Mesa.
#include "gui/LoadingScreen.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "render/effects/TextureBase.h"
#include "tests/support/GameDataSprites.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

namespace {

class SpriteGameData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->SetViewport({0, 0, 32, 32});
        for (const char* name : {"splash", "loading"})
            CopyGameDataSprite(bed, "sprites", "sprites_android", name, false);
        InitSpriteBatch();
    }
    void TearDown() override { ReleaseSpriteBatch(); }

    TechniqueTestBed bed{};
};

} // namespace

TEST_F(SpriteGameData, TheLoadingScreenSpritesLoadWithBothTextures) {
    SpriteBank bank;
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        GlesSprite* splash = bank.LoadEntry(LoadingScreen::DefaultBackground, full);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->GetFrameCount(), 3); // frame 2 for the wide screens
        ASSERT_NE(splash->textures[0], nullptr);
        EXPECT_EQ(splash->textures[0]->GetSize().width, full ? 512u : 256u);
        GlesSprite* spinner = bank.LoadEntry(LoadingScreen::SpinnerEntry, full);
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->GetAnimationCount(), 2); // plain and preset
        EXPECT_EQ(spinner->GetAnimLength(0), 8);
        int32_t x = 0, y = 0, w = 0, h = 0;
        spinner->GetFrameRectEx(0, 0, &x, &y, &w, &h);
        EXPECT_LT(x, 0); // placed from the bottom-right corner
        EXPECT_LT(y, 0);
    }
}

TEST_F(SpriteGameData, TheLoadingScreenPaintsTheSkyAndTheSpinner) {
    SpriteBank bank;
    LoadingScreen screen;
    screen.Load();
    ASSERT_NE(screen.GetSpinner(), nullptr);
    bed.renderer->BeginFrame();
    const uint32_t before = GetSpriteBatchDrawCount();
    screen.Draw();
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 2u);
    bed.renderer->EndFrame();
    // The night sky's top: dark blue, opaque.
    const Pixel sky = ReadPixel(16, 31);
    EXPECT_GT(sky[2], sky[0] + 20) << sky[0] << "," << sky[1] << "," << sky[2];
    EXPECT_GT(sky[2], 50);
}
