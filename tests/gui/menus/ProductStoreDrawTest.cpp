// The store drawn over the game on Mesa: the scene, a light dim over the whole viewport, and
// while the store has sent no item list the loading or the no-connection message.
#include "gui/menus/ProductStoreMenu.h"

#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/TextRenderer.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

namespace {

// A small square viewport keeps the pixel test cheap, and the place it expects for the text
// follows from this side: 32 / 8 = 4.
constexpr int Size = 32;

class ProductStoreDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.CopyGameShaders();
        gl.renderer->LoadOwnTechnique("_primitive.xml");
        InitSpriteBatch();
        ClearClipRect();
        // Both messages go into the text table before the menus start, with different words, so a
        // drawn text tells which of the two was picked.
        menus.texts.SetText(0, ProductStoreMenu::LoadingText, "loading");
        menus.texts.SetText(0, ProductStoreMenu::OfflineText, "offline");
        menus.Start();
    }
    void TearDown() override { ReleaseSpriteBatch(); }
    // Draws the store over white in a viewport w x h; the texts it drew.
    std::vector<TextRenderer::DrawnText> Draw(int32_t w, int32_t h) {
        // The drawn texts are cleared for each call, so a test that draws several times sees only
        // the texts of its latest frame.
        gl.renderer->SetViewport({0, 0, w, h});
        texts.ClearDrawnTexts();
        gl.renderer->BeginFrame();
        gl.renderer->FillRect({0, 0, w, h}, 0xFFFFFFFFu);
        menus.Get<ProductStoreMenu>().Draw(0, 0);
        gl.renderer->EndFrame();
        // The list is copied out, because the next call clears the renderer's own one.
        return {texts.GetDrawnTexts().begin(), texts.GetDrawnTexts().end()};
    }

    TechniqueTestBed gl{};
    MenuTestBed menus;
    TextRenderer texts;
};

TEST_F(ProductStoreDrawTest, TheGameIsDimmedAndTheLoadingMessageShows) {
    menus.services->online = true;
    const std::vector<TextRenderer::DrawnText> drawn = Draw(Size, Size);
    EXPECT_EQ(menus.services->sceneDraws, 1);
    // A black dim of alpha 68 over white leaves 255 - 68 = 187; the added 0.5 rounds to the
    // nearest whole value before the cast cuts it off. The check allows 3 either way for blending.
    const int kept = int(255 * (1.0f - 68.0f / 255.0f) + 0.5f);
    EXPECT_TRUE(Near(ReadPixel(Size / 2, Size / 2), {kept, kept, kept, AnyAlpha}, 3));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "loading");
    EXPECT_EQ(std::vector<int32_t>({drawn[0].x, drawn[0].y, drawn[0].anchor, drawn[0].font}),
              (std::vector<int32_t>{Size / 8, Size / 8, 1, 2}));
}

TEST_F(ProductStoreDrawTest, TheMessagesPlaceFollowsTheConnectionAndTheNarrowViewport) {
    // At 800 x 480 the loading text stands at an eighth of each side (100, 60) and the offline
    // text at a quarter (200, 120). At 480 x 320 the offline text moves to the half (240, 160),
    // and the loading text keeps x = 100 where an eighth would be 60.
    struct Case {
        bool online;
        int32_t w, h;
        const char* text;
        int32_t x, y;
    } cases[] = {
        {true, 480, 320, "loading", 100, 40},
        {false, 480, 320, "offline", 240, 160},
        {false, 800, 480, "offline", 200, 120},
        {true, 800, 480, "loading", 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " online " << c.online);
        // The flag changes between draws of one and the same menu, so the message has to be picked
        // anew at each draw.
        menus.services->online = c.online;
        const std::vector<TextRenderer::DrawnText> drawn = Draw(c.w, c.h);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, c.text);
        EXPECT_EQ(drawn[0].x, c.x);
        EXPECT_EQ(drawn[0].y, c.y);
    }
}

} // namespace
