// The loading screen with sprite-bank entries written into a mounted folder and drawn on Mesa:
// the frame chosen by the screen size, presets, the spinner's fixed step and the release.
#include "gui/LoadingScreen.h"

#include "gui/GuiSettings.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built from the iterator range, so zero bytes inside the data don't end the string.
std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->SetViewport({0, 0, 32, 32});
        PvrTexture white;
        // One white pixel is enough, since the tests look at frames, times and draw counts and not
        // at the picture.
        white.surfaces = {{Rgba8{255, 255, 255, 255}}};
        // Three background frames; the spinner's frame 0 carries its place as rectangle 0.
        SpriteDescription background;
        background.AddModule(0, 0, 4, 4);
        // The frames differ in their number alone, which is what the choice by screen size is
        // checked on.
        for (int i = 0; i < 3; ++i) background.AddFrame({{0, 0, 0, 0}});
        SpriteDescription spinner;
        spinner.withRects = true;
        spinner.AddModule(0, 0, 2, 2);
        spinner.AddFrame({{0, 0, 0, 0}});
        spinner.frames[0].rectCount = 1;
        spinner.rects = {{-20, -30, 10, 6}};
        // Two identical animations are needed because the preset test expects the spinner to play
        // number 1.
        spinner.AddAnimation({{0, 4, 0, 0, 0}});
        spinner.AddAnimation({{0, 4, 0, 0, 0}});
        for (const char* name : {"splash", "loading", "ui_menus_bg2"}) {
            bed.Write(std::string(name) + ".tga", Bytes(BuildPvr(white)));
            bed.Write(std::string(name) + ".bsprite",
                      Bytes(WriteSprite(std::string(name) == "loading" ? spinner : background)));
        }
        InitSpriteBatch();
        // The settings are shared by the whole process and one test changes the screen size, so
        // they are reset both before and after each test.
        GetGuiSettings() = GuiSettings();
    }
    void TearDown() override {
        // The screen goes before the bank whose sprites it shows, and the batch goes last, all
        // while the renderer in bed still exists.
        screen.reset();
        bank.reset();
        ReleaseSpriteBatch();
        GetGuiSettings() = GuiSettings();
    }

    // Declared first and so destroyed last, which keeps the renderer alive for the bank and the
    // screen.
    TechniqueTestBed bed{};
    std::unique_ptr<SpriteBank> bank = std::make_unique<SpriteBank>();
    std::unique_ptr<LoadingScreen> screen = std::make_unique<LoadingScreen>();
};

} // namespace

TEST_F(LoadingScreenTest, ScreenSizeChoosesTheBackgroundFrame) {
    struct Case {
        // Turning 1280 by 720 on its side gives the same frame 2. The smaller 960 by 640 takes
        // frame 0, and so does a size of 0, as before the screen size is known.
        int32_t width, height, frame;
    } cases[] = {{1280, 720, 2}, {720, 1280, 2}, {960, 640, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        GetGuiSettings().screenWidth = c.width;
        GetGuiSettings().screenHeight = c.height;
        screen->Load();
        EXPECT_EQ(screen->GetFrame(), c.frame) << c.width;
        EXPECT_EQ(screen->GetScale(), 0.5f);
        EXPECT_TRUE(screen->IsShowing(LoadingScreen::DefaultBackground));
        ASSERT_NE(bank->GetSprite(3), nullptr);
        // Each pass releases what it loaded, so the next Load chooses its frame anew from the
        // changed size.
        screen->Release();
        EXPECT_EQ(bank->GetSprite(3), nullptr); // the background's entry is freed
        EXPECT_NE(bank->GetSprite(4), nullptr); // the spinner stays
    }
}

TEST_F(LoadingScreenTest, SpinnerStepsThirtyMillisecondsPerDraw) {
    screen->Load();
    const SpriteAnimPlayer* spinner = screen->GetSpinner();
    ASSERT_NE(spinner, nullptr);
    ASSERT_TRUE(spinner->IsPlaying());
    bed.renderer->BeginFrame();
    // The counter isn't reset for the test, so the draws are measured as a difference: 3 passes of
    // 2 draws give 6.
    const uint32_t before = GetSpriteBatchDrawCount();
    for (int i = 1; i <= 3; ++i) {
        // No elapsed time is passed in; the draw itself moves the spinner, which would stand still
        // without draws.
        screen->Draw();
        EXPECT_FLOAT_EQ(spinner->GetTime(), float(i)) << i; // one 30 ms tick per draw
    }
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 6u); // background and spinner each time
    bed.renderer->EndFrame();

    screen->Load(); // a second load changes nothing
    // The same pointer shows that the spinner was kept and not built again.
    EXPECT_EQ(screen->GetSpinner(), spinner);
}

TEST_F(LoadingScreenTest, PresetShowsItsPictureUntilTheRelease) {
    // Has to come before Load, which takes the values over: background 7, frame 1 and scale 0.75
    // are read back below in place of the defaults.
    screen->SetPreset(7, 1, 5, 6, 0.75f);
    screen->Load();
    EXPECT_TRUE(LoadingScreen::IsPresetActive());
    EXPECT_TRUE(screen->IsShowing(7));
    EXPECT_FALSE(screen->IsShowing(3));
    EXPECT_EQ(screen->GetFrame(), 1);
    EXPECT_EQ(screen->GetScale(), 0.75f);
    EXPECT_EQ(screen->GetSpinner()->GetAnimation(), 1);
    // After the release neither the preset's background nor the default one counts as showing.
    screen->Release();
    EXPECT_FALSE(screen->IsShowing(7));
    EXPECT_FALSE(screen->IsShowing(3));
    screen->Load(); // the preset was used once
    EXPECT_FALSE(LoadingScreen::IsPresetActive());
    // With the preset used up, this load falls back to the default background, entry 3.
    EXPECT_TRUE(screen->IsShowing(3));
}
