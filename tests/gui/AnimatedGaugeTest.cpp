// The gauge drawn on Mesa: a sprite whose frames are stripes of one colour each, so that the
// read-back tells the background, fill, cursor and layers apart; the clip of a scroll panel
// around it; the label's number and place.
#include "gui/AnimatedGauge.h"

#include "gui/GlesSprite.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/TextRenderer.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;
const Pixel Clear{0, 0, 0, AnyAlpha};
const Pixel Background{64, 64, 64, AnyAlpha};
const Pixel Fill{255, 0, 0, AnyAlpha};
const Pixel Cursor{255, 255, 255, AnyAlpha};
const Pixel Secondary{0, 255, 0, AnyAlpha};
const Pixel Extra{0, 0, 255, AnyAlpha};

// The frames: background, fill, cursor, secondary, extra; each one module of its colour at
// (0, 0). The bar is 16 x 4 units; the cursor 2 x 4.
enum Frame : int32_t { BackgroundFrame, FillFrame, CursorFrame, SecondaryFrame, ExtraFrame };

// Screen units: the bar's top left is at (4, 8) in interface units, one pixel each.
constexpr int32_t GaugeX = 8, GaugeY = 16;
constexpr int Left = 4, Row = 9;

void WriteGaugeSprite(TechniqueTestBed& bed) {
    // Five columns of 32 texels, one colour each; each module lies in the middle of its column,
    // so that filtering never mixes two colours inside a module. The sprite textures are
    // RGBA PVR images under the .tga name.
    constexpr uint32_t Width = 256, Height = 4;
    const Rgba8 colours[] = {{64, 64, 64, 255}, {255, 0, 0, 255}, {255, 255, 255, 255},
                             {0, 255, 0, 255},  {0, 0, 255, 255}, {0, 0, 0, 255}};
    std::vector<Rgba8> texels;
    for (uint32_t row = 0; row < Height; ++row)
        for (uint32_t column = 0; column < Width; ++column)
            texels.push_back(colours[std::min<uint32_t>(column / 32, 5)]);
    const std::vector<uint8_t> texture = BuildPvrImage(Width, Height, texels);
    bed.Write("gauge.tga", std::string(texture.begin(), texture.end()));

    SpriteDescription sprite;
    for (uint16_t frame = 0; frame < 5; ++frame) {
        const uint16_t width = frame == CursorFrame ? 2 : 16;
        sprite.AddModule(uint16_t(frame * 32 + 8), 0, width, 4);
        sprite.AddFrame({{frame, 0, 0, 0}});
    }
    const std::vector<uint8_t> bytes = WriteSprite(sprite);
    bed.Write("gauge.bsprite", std::string(bytes.begin(), bytes.end()));
}

class AnimatedGaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->LoadOwnTechnique("_primitive.xml"); // the plain rectangles
        bed.renderer->SetViewport({0, 0, Size, Size});
        InitSpriteBatch();
        ClearClipRect();
        WriteGaugeSprite(bed);
        ASSERT_TRUE(LoadSpriteFile(&sprite, "gauge", true));
        ASSERT_TRUE(LoadSpriteTexture(&sprite, "gauge", true));
        gauge.Init(sprite, BackgroundFrame, FillFrame, CursorFrame, SecondaryFrame, ExtraFrame,
                   GaugeX, GaugeY);
    }
    void TearDown() override {
        ClearClipRect();
        delete sprite;
        ReleaseSpriteBatch();
    }
    // Draws the gauge alone on black; the row of the bar, one pixel per unit.
    std::vector<Pixel> DrawBar() {
        bed.renderer->BeginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        gauge.Draw(0, 0);
        sprite->Flush();
        bed.renderer->EndFrame();
        std::vector<Pixel> row;
        for (int x = 0; x < Size; ++x) row.push_back(ReadPixel(x, Size - 1 - Row));
        return row;
    }

    TechniqueTestBed bed{};
    TextRenderer texts;
    GlesSprite* sprite = nullptr;
    AnimatedGauge gauge;
};

// "expected" has one letter per pixel from the bar's left: b background, f fill, c cursor,
// s secondary, e extra, . nothing.
::testing::AssertionResult Shows(const std::vector<Pixel>& row, const std::string& expected) {
    for (size_t i = 0; i < expected.size(); ++i) {
        const Pixel* want = &Clear;
        switch (expected[i]) {
        case 'b':
            want = &Background;
            break;
        case 'f':
            want = &Fill;
            break;
        case 'c':
            want = &Cursor;
            break;
        case 's':
            want = &Secondary;
            break;
        case 'e':
            want = &Extra;
            break;
        default:
            break;
        }
        if (!Near(row[size_t(Left) + i], *want, 40))
            return ::testing::AssertionFailure()
                   << "at " << i << " of \"" << expected
                   << "\": " << Near(row[size_t(Left) + i], *want, 40).message();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(AnimatedGaugeTest, InitMeasuresTheFillFrame) {
    EXPECT_EQ(gauge.width, 16);
    EXPECT_EQ(gauge.height, 4);
    EXPECT_TRUE(gauge.visible);
    EXPECT_FALSE(gauge.showLabel);
}

TEST_F(AnimatedGaugeTest, TheFillAndItsCursorFollowTheShareOfTheMaximum) {
    // The fill is clipped at half the share of the measured width, the cursor at its end.
    struct Case {
        float value, secondary, extra, maximum;
        const char* bar;
    } cases[] = {
        {0, 0, 0, 10, "bbbbbbbbbbbbbbbb."},       // no fill, no cursor
        {5, 0, 0, 10, "ffffccbbbbbbbbbb."},       // share 8: fill 4, cursor at 4
        {10, 0, 0, 10, "ffffffffccbbbbbb."},      // full: the cursor at 8
        {7.5f, 2.5f, 0, 10, "ffffffccbbbbbbbb."}, // a smaller secondary is covered
        {2.5f, 7.5f, 0, 10, "ffccssbbbbbbbbbb."}, // a larger one shows past the fill
        {2.5f, 0, 10, 10, "ffcceeeebbbbbbbb."},   // the extra layer under both
        {-5, 0, 0, 10, "bbbbbbbbbbbbbbbb."},      // below zero: no fill
    };
    for (const Case& c : cases) {
        gauge.SetValues(c.value, c.secondary, c.maximum);
        gauge.extraValue = c.extra;
        EXPECT_TRUE(Shows(DrawBar(), c.bar)) << c.value << " " << c.secondary << " " << c.extra;
    }
}

TEST_F(AnimatedGaugeTest, NothingIsDrawnWithoutAUsableMaximumOrValueOrWhenHidden) {
    const std::string nothing(17, '.');
    struct Case {
        float value, maximum;
    } cases[] = {{5, 0}, {5, -1}, {5, NAN}, {5, INFINITY}, {NAN, 10}, {INFINITY, 10}};
    for (const Case& c : cases) {
        gauge.SetValue(c.value, c.maximum);
        EXPECT_TRUE(Shows(DrawBar(), nothing)) << c.value << " / " << c.maximum;
    }
    gauge.SetValue(5, 10);
    gauge.visible = false;
    EXPECT_TRUE(Shows(DrawBar(), nothing));
    // A layer whose value is not a number is no layer.
    gauge.visible = true;
    gauge.SetValues(5, NAN, 10);
    gauge.extraValue = INFINITY;
    EXPECT_TRUE(Shows(DrawBar(), "ffffcceeeeeeeeee."));
}

TEST_F(AnimatedGaugeTest, InsideAClippedPanelTheFillStaysInAndThePanelClipHoldsAfterwards) {
    gauge.SetValue(10, 10);
    struct Case {
        int32_t left, width;
        const char* bar;
    } cases[] = {
        {0, Left + 6, "ffffff..........."},   // the panel ends inside the fill
        {Left + 10, 20, "..........bbbbbb."}, // the panel starts after the fill: none of it
        {Left + 2, 3, "..fff............"},
    };
    for (const Case& c : cases) {
        SetClipRectXYWH(c.left, 0, c.width, Size);
        EXPECT_TRUE(Shows(DrawBar(), c.bar)) << c.left;
        ASSERT_TRUE(IsClipEnabled());
        float clip[4];
        GetClipRect(clip);
        EXPECT_EQ(clip[0], float(c.left));
        EXPECT_EQ(clip[2], float(c.left + c.width));
        EXPECT_EQ(clip[3], float(Size));
    }
    ClearClipRect();
    DrawBar();
    EXPECT_FALSE(IsClipEnabled()); // no clip before, none after
}

TEST_F(AnimatedGaugeTest, WithoutASpriteTheBarIsTwoRectangles) {
    gauge.sprite = nullptr;
    gauge.fillColour = 0xFF00FF00u;
    gauge.SetValue(5, 10);
    // In screen units: 16 wide at (8, 16), the fill half of it; over black the empty part is
    // black at half alpha.
    bed.renderer->BeginFrame();
    bed.renderer->FillRect({0, 0, Size, Size}, 0xFFFFFFFFu);
    gauge.Draw(0, 0);
    bed.renderer->EndFrame();
    const int row = Size - 1 - (GaugeY + 1);
    EXPECT_TRUE(Near(ReadPixel(GaugeX + 2, row), {0, 255, 0, AnyAlpha}, 8));
    EXPECT_TRUE(Near(ReadPixel(GaugeX + 12, row), {128, 128, 128, AnyAlpha}, 8));
    EXPECT_TRUE(Near(ReadPixel(GaugeX - 2, row), {255, 255, 255, AnyAlpha}, 8));
}

TEST_F(AnimatedGaugeTest, TheLabelShowsTheTruncatedValueCentredOnTheBar) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.4f, "1"}, {0, "0"}, {-0.4f, "0"}, {7.9f, "7"}, {-3.5f, "-3"}};
    gauge.showLabel = true;
    for (const Case& c : cases) {
        texts.ClearDrawnTexts();
        gauge.SetValue(c.value, 10);
        DrawBar();
        ASSERT_EQ(texts.GetDrawnTexts().size(), 1u) << c.value;
        EXPECT_EQ(texts.GetDrawnTexts()[0].text, c.text) << c.value;
    }
    // Not drawn with the rest of the gauge.
    texts.ClearDrawnTexts();
    gauge.SetValue(1, 0);
    DrawBar();
    EXPECT_TRUE(texts.GetDrawnTexts().empty());

    // The text's left: half of the bar's middle less its width; its top the bar's middle in
    // interface units, rounded up from a half.
    const int32_t middle = int32_t((8.0f + 8.0f - texts.GetLineWidth("12", 2, 4)) * 0.5f);
    struct Place {
        int32_t y, height, dx, dy, top;
    } places[] = {
        {16, 4, 0, 0, 9}, {15, 4, 0, 0, 9}, {14, 3, 0, 0, 8}, {12, 1, 0, 0, 6}, {16, 4, 3, -2, 7}};
    for (const Place& p : places) {
        texts.ClearDrawnTexts();
        gauge.y = p.y;
        gauge.height = p.height;
        gauge.DrawLabel("12", p.dx, p.dy);
        ASSERT_EQ(texts.GetDrawnTexts().size(), 1u);
        const TextRenderer::DrawnText& drawn = texts.GetDrawnTexts()[0];
        EXPECT_EQ(drawn.x, middle + p.dx) << p.y;
        EXPECT_EQ(drawn.y, p.top) << p.y << " " << p.height;
        EXPECT_EQ(drawn.font, AnimatedGauge::LabelFont);
        EXPECT_EQ(drawn.anchor, AnimatedGauge::LabelAnchor);
        EXPECT_EQ(drawn.outline, 0);
        EXPECT_EQ(drawn.shadow, 0);
    }
}
