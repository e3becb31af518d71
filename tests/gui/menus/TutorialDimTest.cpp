// The tutorial prompts' dim and highlight holes read back from the GLES2 renderer on Mesa: the
// dim never passes alpha 48, and a highlight sprite of bank 2 frames a bright hole with four
// dimmed rectangles.
#include "gui/GuiSprite.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "tests/gui/menus/TutorialFixture.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/support/TempDir.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;
constexpr int32_t HoleFrame = 87;
// A prompt over the game view without a dim of its own; its fourth element becomes the
// highlight sprite.
constexpr int32_t HighlightPrompt = 33, HighlightElement = 313;

class TutorialDimTest : public ::testing::Test, public tutorial_test::TutorialFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.CopyGameShaders();
        gl.renderer->LoadOwnTechnique("_primitive.xml");
        gl.renderer->SetViewport({0, 0, Size, Size});
        // Banks 1 and 2 paint nothing themselves; frame 87 of bank 2 carries the four
        // rectangles around a hole in the middle (sprite pixels, twice the page units).
        SpriteDescription empty;
        empty.AddModule(0, 0, 2, 2);
        empty.withRects = true;
        for (int32_t frame = 0; frame <= HoleFrame + 1; ++frame) {
            empty.AddFrame({});
            if (frame == HoleFrame) {
                for (const SpriteDescription::Rect rect : {SpriteDescription::Rect{0, 0, 64, 16},
                                                           {0, 48, 64, 16},
                                                           {0, 16, 16, 32},
                                                           {48, 16, 16, 32}})
                    empty.rects.push_back(rect);
                empty.frames.back().rectCount = 4;
            }
        }
        for (const int32_t entry : {1, 2}) {
            const std::string name = SpriteBank::Names[entry];
            gl.Write(name + ".bsprite", Bytes(WriteSprite(empty)));
            gl.Write(name + ".tga", Bytes(BuildPvr(PvrTexture())));
        }
        InitSpriteBatch();
        ClearClipRect();
        ASSERT_EQ(bank.LoadSprites(SpriteBank::Names, SpriteBank::NameCount, 1, 3, true, false), 2);
        bed.Start();
    }
    void TearDown() override { ReleaseSpriteBatch(); }
    static std::string Bytes(const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }
    void DrawOverWhite(TutorialMenu& menu) {
        gl.renderer->BeginFrame();
        gl.renderer->FillRect({0, 0, Size, Size}, 0xFFFFFFFFu);
        menu.Draw(0, 0);
        bank.FlushAll();
    }
    static int Dimmed(int alpha) { return int(255 * (1.0f - float(alpha) / 255.0f) + 0.5f); }

    TechniqueTestBed gl{};
    SpriteBank bank;
};

} // namespace

TEST_F(TutorialDimTest, TheDimOfADimmingPromptStaysAt48) {
    TutorialMenu& menu = Show(25);
    DrawOverWhite(menu);
    EXPECT_TRUE(Near(ReadPixel(Size / 2, Size / 2), {255, 255, 255, AnyAlpha}, 2));
    gl.renderer->EndFrame();
    for (int32_t n = 0; n < 60; ++n) menu.Update(MenuTestBed::StepMs);
    DrawOverWhite(menu);
    const int alpha = int(menu.DimColour() >> 24);
    EXPECT_LE(alpha, 48);
    EXPECT_GE(alpha, 47);
    EXPECT_TRUE(Near(ReadPixel(Size / 2, Size / 2),
                     {Dimmed(alpha), Dimmed(alpha), Dimmed(alpha), AnyAlpha}, 3));
    gl.renderer->EndFrame();
}

TEST_F(TutorialDimTest, AHighlightSpriteLeavesABrightHoleInTheDim) {
    TutorialMenu& menu = Show(HighlightPrompt);
    auto* hole = dynamic_cast<GuiSprite*>(menu.GetPage()->GetElement(HighlightElement));
    ASSERT_NE(hole, nullptr);
    hole->SetSpriteIndex(1); // bank entry 2
    hole->frame = HoleFrame;
    hole->SetLocalPosition(0, 0);
    for (int32_t n = 0; n < 60; ++n) menu.Update(MenuTestBed::StepMs);
    DrawOverWhite(menu);
    const int dim = Dimmed(int(menu.DimColour() >> 24));
    EXPECT_TRUE(Near(ReadPixel(Size / 2, Size / 2), {255, 255, 255, AnyAlpha}, 2)) << "the hole";
    for (const auto& [x, y] : {std::pair{2, 2}, {Size / 2, 2}, {2, Size / 2}, {Size - 3, 20}})
        EXPECT_TRUE(Near(ReadPixel(x, y), {dim, dim, dim, AnyAlpha}, 3)) << x << "," << y;
    TempDir folder;
    const std::string path = folder.File("tutorial_holes.png");
    ASSERT_TRUE(gl.gl.surface.WritePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    gl.renderer->EndFrame();
    // The highlight sprite is drawn by the hole and hidden again.
    EXPECT_FALSE(hole->IsVisible());
}
