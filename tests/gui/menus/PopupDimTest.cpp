// The popup's dim read back from the GLES2 renderer on Mesa: the prompts outside the first and
// third levels cover the game with opaque black under one dim; every other kind dims twice.
#include "gui/menus/Popup.h"

#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/menus/PopupServices.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

namespace {
constexpr int Size = 32;

class LevelServices : public PopupServices {
public:
    int32_t GetLevelIndex() const override { return level; }
    int32_t level = 2;
};

class PopupDimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.CopyGameShaders();
        gl.renderer->LoadOwnTechnique("_primitive.xml");
        gl.renderer->SetViewport({0, 0, Size, Size});
        InitSpriteBatch();
        ClearClipRect();
        // Element 0, the backdrop: 8 x 8 page units at (2, 2), so 4..20 on the screen.
        MenuLayout& layout = menus.layouts[Popup::PageLevel];
        layout.Panel(2, 2, 8, 8);
        layout.SkipTo(211);
        auto owned = std::make_unique<LevelServices>();
        services = owned.get();
        PopupServices::Install(std::move(owned));
        menus.Start();
        popup.Init();
    }
    void TearDown() override {
        PopupServices::Install(nullptr);
        ReleaseSpriteBatch();
    }
    // The popup drawn over white once it has stepped n times; the pixel inside the backdrop
    // and one outside.
    std::pair<Pixel, Pixel> DrawOverWhite(int steps) {
        for (int i = 0; i < steps; ++i) popup.Update(40);
        gl.renderer->BeginFrame();
        gl.renderer->FillRect({0, 0, Size, Size}, 0xFFFFFFFFu);
        popup.Draw();
        gl.renderer->EndFrame();
        return {ReadPixel(10, Size - 1 - 10), ReadPixel(28, Size - 1 - 28)};
    }

    TechniqueTestBed gl{};
    MenuTestBed menus;
    LevelServices* services = nullptr;
    Popup popup;
};
} // namespace

TEST_F(PopupDimTest, PromptsOutsideLevelsOneAndThreeFillOpaqueBlackUnderOneDim) {
    struct Case {
        int32_t kind, level;
        bool opaque;
    } cases[] = {{Popup::KindPushNotifications, 2, true},
                 {Popup::KindRate, 0, true},
                 {Popup::KindRate, 1, false},
                 {Popup::KindPushNotifications, 3, false},
                 {Popup::KindMessage, 2, false},
                 {Popup::KindPromotion, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level);
        services->level = c.level;
        popup.Close();
        if (c.kind == Popup::KindPushNotifications) popup.ShowKind6();
        if (c.kind == Popup::KindRate) popup.ShowKind7();
        if (c.kind == Popup::KindMessage) popup.ShowMessage("m");
        if (c.kind == Popup::KindPromotion) popup.ShowKind8();
        // Fully faded in: the dim is black at alpha 47 of 255 (int(99.x * 0.48)).
        const auto [inside, outside] = DrawOverWhite(60);
        EXPECT_TRUE(Near(outside, {255, 255, 255, AnyAlpha}, 2));
        const float keep = 1.0f - 47.0f / 255.0f;
        const int twice = int(255 * keep * keep + 0.5f);
        if (c.opaque)
            EXPECT_TRUE(Near(inside, {0, 0, 0, AnyAlpha}, 2));
        else
            EXPECT_TRUE(Near(inside, {twice, twice, twice, AnyAlpha}, 4));
    }
}

TEST_F(PopupDimTest, TheDimFadesInWithTheOpening) {
    popup.ShowMessage("m");
    // After one step the progress is 20: alpha int(9.6) = 9, twice.
    const auto [inside, outside] = DrawOverWhite(1);
    const float keep = 1.0f - 9.0f / 255.0f;
    const int twice = int(255 * keep * keep + 0.5f);
    EXPECT_TRUE(Near(inside, {twice, twice, twice, AnyAlpha}, 3));
    (void)outside;
}
