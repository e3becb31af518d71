// Texts drawn with font sprites written into a mounted folder and loaded by the text renderer:
// font escapes, shadows, caps folding, measuring and wrapping.
#include "gui/TextRenderer.h"

#include "gui/FontTables.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/TextIcons.h"
#include "tests/gui/QueuedQuads.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint16_t GlyphWidth = 8;
constexpr uint16_t GlyphHeight = 10;

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A Latin font sprite: module 0 the space (6 × 10), one 8 × 10 module per further table entry,
// frame 0 one frame-module per entry; frame-module 0's offsets are the spacings (2, 2).
std::vector<uint8_t> LatinFont() {
    SpriteDescription d;
    const FontTable table = GetFontTable(0);
    std::vector<SpriteDescription::FrameModule> glyphs;
    d.AddModule(0, 0, 6, GlyphHeight);
    glyphs.push_back({0, 2, 2, 0});
    for (size_t i = 1; i < table.count; ++i) {
        glyphs.push_back(
            {d.AddModule(uint16_t(i % 16 * 8), uint16_t(i / 16 * 10), GlyphWidth, GlyphHeight), 0,
             0, 0});
    }
    d.AddFrame(glyphs);
    return WriteSprite(d);
}

uint32_t VertexColour(int32_t vertex) {
    return SpriteBatchColours()[vertex];
}

class TextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->SetViewport({0, 0, 480, 320});
        PvrTexture white;
        white.width = white.height = 128;
        white.surfaces = {{Rgba8{255, 255, 255, 255}}};
        for (const char* name : {"font_large", "font_medium", "font_small", "font_numbers"}) {
            bed.Write(std::string(name) + "_low.tga", Bytes(BuildPvr(white)));
            bed.Write(std::string(name) + "_low.bsprite", Bytes(LatinFont()));
        }
        InitSpriteBatch();
        texts.LoadFonts(0, false);
        ASSERT_NE(texts.GetFontSprite(3), nullptr);
    }
    void TearDown() override { ReleaseSpriteBatch(); }

    TechniqueTestBed bed{};
    TextRenderer texts;
};

} // namespace

TEST_F(TextDrawingTest, FontEscapeSwitchesFontAndColourMidText) {
    bed.renderer->BeginFrame();
    const uint32_t before = GetSpriteBatchDrawCount();
    EXPECT_EQ(texts.DrawString("A#f21B", 10, 10, 0, 3, 0, 0, 0), 1);
    // A in font 3 drawn when the font changed, then B in font 1 with palette colour 1.
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 2u);
    EXPECT_EQ(VertexColour(0), 0xFFF5F5DAu);
    EXPECT_EQ(texts.GetFont(1)->GetColor(), 1);
    texts.GetFont(1)->SetColor(0);
    EXPECT_EQ(texts.DrawString("A#f2B", 10, 10, 0, 3, 0, 0, 0), 1);
    EXPECT_EQ(texts.GetFont(1)->GetColor(), 0);
    bed.renderer->EndFrame();
}

TEST_F(TextDrawingTest, ShadowDrawsEachGlyphThreeTimesTheFirstTwoInBlack) {
    bed.renderer->BeginFrame();
    texts.GetFont(3)->SetColor(0);
    texts.DrawString("A", 10, 10, 0, 3, 0, 0, 1);
    EXPECT_EQ(VertexColour(0), 0x88000000u); // black at 136/255
    EXPECT_EQ(VertexColour(4), 0x88000000u);
    EXPECT_EQ(VertexColour(8), 0xFFFFFFFFu);
    // Whole-unit fonts truncate the glyph position: 10.5, 11 and 10.
    EXPECT_EQ(SpriteBatchPositions()[0], 10.0f);
    EXPECT_EQ(SpriteBatchPositions()[4 * 4], 11.0f);
    EXPECT_EQ(SpriteBatchPositions()[8 * 4], 10.0f);
    bed.renderer->EndFrame();
}

TEST_F(TextDrawingTest, MeasuringFoldsCapsAndSkipsTrailingSpaces) {
    texts.LoadFonts(1, false); // French: caps folding
    Font& font = *texts.GetFont(3);
    EXPECT_EQ(font.MapCodePoint(0xC9), font.MapCodePoint('E'));
    texts.LoadFonts(0, false);
    EXPECT_NE(font.MapCodePoint(0xC9), font.MapCodePoint('E'));

    EXPECT_EQ(texts.GetLineWidth("AB ", 3, 3), 2 * (8 + 2));
    EXPECT_EQ(texts.GetLineWidth("AB ", 9999, 3), 2 * (8 + 2) + 6 + 2);
    EXPECT_EQ(texts.GetLineWidth("A_B\nCCC", 9999, 3), 10 + 8 + 10); // "_" is a space
    EXPECT_EQ(texts.GetTextHeight("A\nB", 9999, 3), 10 + 10 + 2);
}

TEST_F(TextDrawingTest, WordsWrapAtTheirSpacesAndLinesPastTheTableStayOnItsLast) {
    TextLayout layout;
    // Each word is 30 wide with its letter spacing, a space 8: two words exceed 50.
    EXPECT_EQ(texts.WrapText("AAA BBB CCC", 50, &layout, 3, false, 0), 10 + 12 + 12);
    ASSERT_EQ(layout.lineCount, 3);
    EXPECT_EQ(layout.lineEnds[0], 4);
    EXPECT_EQ(layout.lineEnds[1], 8);
    EXPECT_EQ(layout.lineEnds[2], TextLayout::LastLine);
    EXPECT_EQ(texts.WrapText("", 50, &layout, 3, false, 0), -1);
    EXPECT_EQ(layout.lineCount, 3); // untouched

    std::string many;
    for (int i = 0; i < 101; ++i) many += "A\n";
    texts.WrapText(many.c_str(), 50, &layout, 3, true, 30);
    EXPECT_EQ(layout.lineCount, TextLayout::MaxLines);
    EXPECT_EQ(layout.lineEnds[TextLayout::MaxLines - 1], TextLayout::LastLine);
    EXPECT_EQ(layout.pageCount, 4);

    // Broken UTF-8 ends the text without reading past it.
    EXPECT_EQ(texts.GetLineWidth("A\xE2\x82", 9999, 3), 10);
    texts.DrawString("A\xC3", 0, 0, 0, 3, 0, 1, 1);
}

TEST_F(TextDrawingTest, WrappedTextDrawsEachLineAndAPageOfLines) {
    TextLayout layout;
    texts.WrapText("AAA BBB CCC", 50, &layout, 3, false, 0);
    bed.renderer->BeginFrame();
    const uint32_t before = GetSpriteBatchDrawCount();
    texts.DrawWrappedText("AAA BBB CCC", 0, 0, 100, 0, &layout, 3, 0, 0, false);
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 1u); // one font: one draw
    // The third line's first glyph sits two line heights down (10 + 12).
    EXPECT_EQ(SpriteBatchPositions()[6 * 4 * 4 + 1], 22.0f); // quad 6: three glyphs a line

    texts.WrapText("AAA BBB CCC", 50, &layout, 3, true, 1);
    layout.firstLine = 2;
    texts.DrawWrappedText("AAA BBB CCC", 0, 0, 100, 0, &layout, 3, 0, 1, false);
    EXPECT_EQ(SpriteBatchPositions()[1], 0.0f); // the page's one line at the top
    bed.renderer->EndFrame();

    TextLayout tall;
    tall.totalHeight = 300;
    TextRenderer::ScrollLayoutToEnd(100, &tall);
    EXPECT_EQ(tall.scrollOffset, -200);
}

namespace {

// The interface controls sprite with the icon of "#E": frame 282, its rectangle 0 20 wide,
// so 10 at the icon's half scale.
void WriteIconSprite(TechniqueTestBed& bed) {
    SpriteDescription d;
    d.withRects = true;
    d.AddModule(0, 0, 20, 12);
    for (int i = 0; i <= 282; ++i) d.AddFrame({{0, 0, 0, 0}});
    d.frames[282].rectCount = 1;
    d.rects = {{-10, -6, 20, 12}};
    PvrTexture white;
    white.width = white.height = 32;
    white.surfaces = {{Rgba8{255, 255, 255, 255}}};
    bed.Write("ui_controls.bsprite", Bytes(WriteSprite(d)));
    bed.Write("ui_controls.tga", Bytes(BuildPvr(white)));
}

} // namespace

TEST_F(TextDrawingTest, InlineIconsDrawOnceAndCountInTheWidthWithALetterSpacing) {
    WriteIconSprite(bed);
    SpriteBank bank;
    ASSERT_NE(bank.LoadEntry(1, true), nullptr);
    EXPECT_EQ(GetTextIconWidth(*FindTextIcon('E')), 10);
    EXPECT_EQ(FindTextIcon('e'), nullptr);
    // Two digits (8 + 2 each), the icon and one letter spacing.
    EXPECT_EQ(texts.GetLineWidth("12#E", 9999, 3), 2 * (8 + 2) + 10 + 2);
    TextLayout layout;
    texts.WrapText("12#E 12#E", 35, &layout, 3, false, 0);
    EXPECT_EQ(layout.lineCount, 2); // the icons make each word 32 wide

    bed.renderer->BeginFrame();
    uint32_t before = GetSpriteBatchDrawCount();
    texts.DrawString("12#E3", 10, 10, 0, 3, 0, 0, 0);
    // The digits, the icon, then the last digit: one draw each.
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 3u);
    // The pen moved by the icon's width alone: "3" starts at 10 + 20 + 10.
    EXPECT_EQ(SpriteBatchPositions()[0], 40.0f);
    EXPECT_EQ(bank.GetSprite(1)->colour, Sprite::DefaultColour); // restored after the icon
    before = GetSpriteBatchDrawCount();
    texts.DrawString("#E", 10, 10, 0, 3, 0, 0, 1);
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 1u); // with a shadow, still once
    bed.renderer->EndFrame();
}

TEST_F(TextDrawingTest, ZoomGrowsAndFadesTheGlyphsAlongTheText) {
    texts.zoomStart = 1.0f;
    texts.zoom = 2.0f;
    texts.GetFont(3)->SetColor(0);
    bed.renderer->BeginFrame();
    texts.DrawString("AB", 100, 100, 0, 3, 0, 0, 0);
    // t = 0 and 0.5 of two bytes: scales 2 x 1 and 2 x 1.5 of the 8-wide glyph (low resolution
    // doubles), alpha from 255 down to 255 + 0.5 x (127 - 255).
    EXPECT_FLOAT_EQ(QueuedQuadWidth(0), 16.0f);
    EXPECT_FLOAT_EQ(QueuedQuadWidth(1), 24.0f);
    EXPECT_EQ(VertexColour(0) >> 24, 255u);
    EXPECT_EQ(VertexColour(4) >> 24, 191u);
    bed.renderer->EndFrame();
    texts.zoom = texts.zoomStart = 1.0f;
    EXPECT_EQ(texts.GetFont(3)->GetAlpha(), Font::OpaqueAlpha);
}
