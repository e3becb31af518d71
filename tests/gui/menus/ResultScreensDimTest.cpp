// The result screens' dim read back from the GLES2 renderer on Mesa: black over the viewport at
// alpha int(fade x 136), and the level-up boxes sliding in from the viewport's width.
#include "gui/menus/LevelUpMenu.h"
#include "gui/menus/MissionCompleteMenu.h"

#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "tests/gui/menus/ResultScreensFixture.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

namespace {
constexpr int Size = 32;

// The fixture base fills the layouts but leaves starting the bed to SetUp, which first sets the
// level to 30 so that no reward items come up.
class ResultScreensDimTest : public ::testing::Test, public result_screens::ResultScreensFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.CopyGameShaders();
        gl.renderer->LoadOwnTechnique("_primitive.xml");
        gl.renderer->SetViewport({0, 0, Size, Size});
        InitSpriteBatch();
        ClearClipRect();
        game->level = 30; // no items
        bed.Start();
    }
    // Runs before `gl` is destroyed, so the batch goes while the renderer still exists.
    void TearDown() override { ReleaseSpriteBatch(); }
    template <class Screen>
    Pixel DrawOverWhite(Screen& screen) {
        gl.renderer->BeginFrame();
        // On white, the black dim shows as a grey level that one centre pixel can measure.
        gl.renderer->FillRect({0, 0, Size, Size}, 0xFFFFFFFFu);
        screen.Draw(0, 0);
        gl.renderer->EndFrame();
        return ReadPixel(Size / 2, Size / 2);
    }
    // Cuts the alpha to an integer, then rounds the grey: fade 0.5 gives alpha 68 and grey 187,
    // fade 1 gives 136 and 119, fade 0.2 gives 27 and 228.
    static int Dimmed(float fade) {
        return int(255 * (1.0f - float(int(fade * 136)) / 255.0f) + 0.5f);
    }

    TechniqueTestBed gl{};
};
} // namespace

TEST_F(ResultScreensDimTest, BothScreensDimByTheirFirstFade) {
    LevelUpMenu& levelUp = bed.Get<LevelUpMenu>();
    levelUp.Prepare();
    EXPECT_TRUE(Near(DrawOverWhite(levelUp), {255, 255, 255, AnyAlpha}, 2));
    levelUp.Update(750); // fade 0 at 0.5: alpha 68
    EXPECT_TRUE(
        Near(DrawOverWhite(levelUp), {Dimmed(0.5f), Dimmed(0.5f), Dimmed(0.5f), AnyAlpha}, 3));
    levelUp.Update(750);
    EXPECT_TRUE(Near(DrawOverWhite(levelUp), {Dimmed(1), Dimmed(1), Dimmed(1), AnyAlpha}, 3));

    MissionCompleteMenu& result = bed.Get<MissionCompleteMenu>();
    result.Prepare();
    result.Update(40); // fade 0 at 0.2: alpha 27
    EXPECT_TRUE(
        Near(DrawOverWhite(result), {Dimmed(0.2f), Dimmed(0.2f), Dimmed(0.2f), AnyAlpha}, 3));
}

TEST_F(ResultScreensDimTest, SlidesStartFromTheViewportWidth) {
    LevelUpMenu& levelUp = bed.Get<LevelUpMenu>();
    levelUp.Prepare();
    // Without items, box 0 starts one viewport width along, at 32.
    EXPECT_FLOAT_EQ(levelUp.GetSlide(0), Size);
    game->level = 0;
    ItemDef item;
    inventory.RegisterItem(&item);
    levelUp.Prepare();
    // One item at level 0 changes the start: -64 for box 0, with box 1 at 96.
    EXPECT_FLOAT_EQ(levelUp.GetSlide(0), -2 * Size);
    EXPECT_FLOAT_EQ(levelUp.GetSlide(1), 3 * Size);
    // The result screen's boxes come from the viewport's height.
    MissionCompleteMenu& result = bed.Get<MissionCompleteMenu>();
    result.Prepare();
    // The viewport is square, so Size serves as its height too: box 0 starts at -8 - 32 = -40 and
    // box 1 at 32.
    EXPECT_FLOAT_EQ(result.GetSlide(0), -(Size / 4) - Size);
    EXPECT_FLOAT_EQ(result.GetSlide(1), Size);
}
