// Text boxes: their height in whole pieces, their width, the marquee and the font choice, with
// fonts whose every glyph is 10 units wide with its spacing.
#include "gui/GuiTextBox.h"
#include "gui/FontTables.h"
#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/SpriteBatch.h"
#include "gui/SpritePaintLog.h"
#include "gui/TextRenderer.h"
#include "tests/gui/QueuedQuads.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string EvenFont() {
    SpriteDescription d;
    d.AddModule(0, 0, 8, 10);
    std::vector<SpriteDescription::FrameModule> glyphs(GetFontTable(0).count, {0, 0, 0, 0});
    glyphs[0] = {0, 2, 2, 0}; // the first glyph's offsets are the spacings
    d.AddFrame(glyphs);
    const std::vector<uint8_t> bytes = WriteSprite(d);
    return std::string(bytes.begin(), bytes.end());
}

class GuiTextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        const std::vector<uint8_t> texture = BuildPvr(PvrTexture());
        for (const char* name : {"font_large", "font_medium", "font_small", "font_numbers"}) {
            bed.Write(std::string(name) + "_low.tga", std::string(texture.begin(), texture.end()));
            bed.Write(std::string(name) + "_low.bsprite", EvenFont());
        }
        InitSpriteBatch();
        texts.LoadFonts(0, false);
        ASSERT_NE(texts.GetFontSprite(3), nullptr);
        box.pieceW = 10;
        box.pieceH = 8;
    }
    void TearDown() override { ReleaseSpriteBatch(); }
    void Make(const char* text, bool marquee, bool fixedHeight) {
        box.Setup(text, 0, 0, 0, 3, true, 0, marquee, fixedHeight, false);
        box.pieceW = 10;
        box.pieceH = 8;
    }

    TechniqueTestBed bed{};
    TextRenderer texts;
    GuiTextBox box;
};

TEST_F(GuiTextBoxTest, HeightsRoundUpToWholePieces) {
    Make("AAA BBB CCC", false, false);
    box.SetArea(0, 0, 50, 100);
    box.SetPosition(0, 0, false, false);
    EXPECT_EQ(box.GetLaidOutHeight(), 40); // three lines, 34 high
    EXPECT_EQ(box.GetHeight(), 40);
    Make("AAA", false, true);
    box.SetArea(0, 0, 50, 42);
    box.SetPosition(0, 0, false, false);
    EXPECT_EQ(box.GetLaidOutHeight(), 48);
    Make("AAA BBB CCC", false, false);
    box.SetArea(0, 0, 50, 100);
    box.SetPosition(0, 0, false, true);
    EXPECT_EQ(box.GetLaidOutHeight(), 100); // the area's height
    EXPECT_EQ(box.GetHeight(), 96);         // in whole pieces
    Make("A", false, true);
    box.SetArea(0, 0, 50, 5);
    box.SetPosition(0, 0, false, false);
    EXPECT_EQ(box.GetHeight(), 16); // never fewer than two rows
    box.SetArea(0, 0, 101.5f, 5);
    EXPECT_EQ(box.GetContentWidth(), 100);
}

TEST_F(GuiTextBoxTest, AWideMarqueeWaitsThenScrollsOutAndBack) {
    Make("AAAAA", true, false); // 50 wide
    box.SetArea(0, 0, 100, 20);
    box.Animate(40);
    EXPECT_FALSE(box.IsMarqueeOn());
    Make("AAAAAAAAAAAAAAA", true, false); // 150 wide
    box.SetArea(0, 0, 100, 20);
    for (int t = 0; t < 3000; t += 100) box.Animate(100);
    EXPECT_EQ(box.GetMarqueeOffset(), 5);
    box.Animate(100);
    EXPECT_EQ(box.GetMarqueeOffset(), 4);
    int steps = 0;
    while (box.GetMarqueeOffset() != 5 && steps < 1000) {
        box.Animate(40);
        ++steps;
    }
    EXPECT_EQ(steps, 170); // from 4 down to -165, then back to 5
    EXPECT_TRUE(box.IsMarqueeOn());
    // The whole text is measured: ten letters fit, a trailing space makes it too wide.
    Make("AAAAAAAAAA", true, false); // 100 wide
    box.Animate(40);
    EXPECT_FALSE(box.IsMarqueeOn());
    Make("AAAAAAAAAA ", true, false); // 110 wide
    box.SetArea(0, 0, 100, 20);
    box.Animate(40);
    EXPECT_TRUE(box.IsMarqueeOn());
}

TEST_F(GuiTextBoxTest, FontModesAndTheListArea) {
    const struct {
        int32_t mode, font;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {4, 4}, {5, 3}, {-1, 3}};
    for (const auto& c : cases) {
        box.Setup("A", c.mode, 0, 0, 3, false, 0, false, false, false);
        const bool hasFont = texts.GetFontSprite(c.font) != nullptr;
        EXPECT_EQ(box.GetFont(), hasFont ? c.font : GuiTextBox::FallbackFont) << c.mode;
    }
    GuiList list;
    list.SetRect({10, 20, 110, 60});
    auto* child = new GuiTextBox();
    // A one-line box (a marquee that fits), centred down and right-aligned, in colour 12.
    child->Setup("AAA", 0, 1, 2, 3, false, 12, true, true, false);
    list.AddTextChild(child);
    child->pieceW = 10;
    child->pieceH = 8;
    EXPECT_EQ(child->GetContentWidth(), 100);
    EXPECT_EQ(child->GetParent(), &list);
    child->SetPosition(10, 20, false, true);
    ASSERT_EQ(child->GetHeight(), 40);
    child->Animate(40);
    ASSERT_FALSE(child->IsMarqueeOn());
    texts.ClearDrawnTexts();
    child->Draw(0, 0);
    ASSERT_EQ(texts.GetDrawnTexts().size(), 1u);
    const TextRenderer::DrawnText& drawn = texts.GetDrawnTexts().back();
    EXPECT_EQ(drawn.x, 10 + 100) << "at the right edge";
    EXPECT_EQ(drawn.y, 20 + 40 / 2) << "half way down";
    EXPECT_EQ(drawn.anchor, TextAnchor::Right | TextAnchor::VCenter);
    EXPECT_EQ(drawn.font, 3) << "font mode 0";
    EXPECT_EQ(drawn.colour, 0) << "colour 12 is past the palette";
}

// A box's scale grows its glyphs; a start scale apart from it zooms them along the text from
// the one to the other. The font and the text renderer are as before once the box is drawn.
TEST_F(GuiTextBoxTest, AScaledBoxDrawsItsGlyphsScaledAndZoomsFromItsStartScale) {
    bed.CopyGameShaders();
    bed.renderer->SetViewport({0, 0, 480, 320});
    Make("AB", false, false);
    box.SetArea(0, 0, 200, 40);
    box.SetPosition(0, 0, false, false);
    const auto widths = [&](float scale, float zoomStart) {
        box.scale = scale;
        box.zoomStart = zoomStart;
        bed.renderer->BeginFrame();
        box.Draw(0, 0);
        const std::pair<float, float> drawn{QueuedQuadWidth(0), QueuedQuadWidth(1)};
        bed.renderer->EndFrame();
        EXPECT_FLOAT_EQ(texts.zoom, 1);
        EXPECT_FLOAT_EQ(texts.zoomStart, 1);
        EXPECT_FLOAT_EQ(texts.GetFontSprite(3)->scale[0], 1) << scale;
        return drawn;
    };
    const float plain = widths(1, 1).first;
    ASSERT_GT(plain, 0);
    struct Case {
        float scale, zoomStart;
        float first, second; // the two glyphs' widths, in plain widths
    };
    // Zoomed, the first glyph has the start scale and the second is half way to the scale; at
    // scale 1 the start scale is not used.
    const Case cases[] = {{2, 2, 2, 2}, {0.5f, 0.5f, 0.5f, 0.5f}, {2, 1, 1, 1.5f}, {1, 3, 1, 1}};
    for (const Case& c : cases) {
        const auto [first, second] = widths(c.scale, c.zoomStart);
        EXPECT_FLOAT_EQ(first, c.first * plain) << c.scale << " from " << c.zoomStart;
        EXPECT_FLOAT_EQ(second, c.second * plain) << c.scale << " from " << c.zoomStart;
    }
}

// The frame of nine pieces of 21 x 11 (10.5 x 5.5 on screen), base 3 of the first face sprite.
class GuiTextBoxFrameTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(FaceEntry, ButtonFaces(21, 11));
        LoadBank(FaceEntry);
    }
    static constexpr int32_t FaceEntry = 2;
};

// Pieces are laid at whole-unit columns and rows, the bottom edge at pieceH x (rows + 1): a box
// of 5 x 4 pieces paints 20, each once, in the drawing's order.
TEST_F(GuiTextBoxFrameTest, TheFrameCoversTheBoxInWholePieces) {
    GuiTextBox box;
    box.Setup(nullptr, 0, 0, 0, 3, false, 0, false, true, false);
    ASSERT_FLOAT_EQ(box.pieceW, 10.5f);
    ASSERT_FLOAT_EQ(box.pieceH, 5.5f);
    box.SetArea(0, 0, 60, 22);
    box.SetPosition(100, 50, false, false);
    ASSERT_FLOAT_EQ(box.GetContentWidth(), 52.5f);
    ASSERT_FLOAT_EQ(box.GetHeight(), 22);
    std::vector<SpritePaint> log;
    SetSpritePaintLog(&log);
    box.Draw(1, 2);
    SetSpritePaintLog(nullptr);
    struct Piece {
        int32_t frame;
        float x, y;
    };
    // Pieces b + 0 to b + 8 are frames 3 to 11.
    const Piece expected[] = {
        {3, 0, 0},                                      // top-left
        {6, 10, 0},     {6, 20, 0},     {6, 30, 0},     // top edge
        {4, 0, 5},      {4, 0, 10},                     // left edge
        {9, 40, 0},     {5, 0, 15},                     // top-right, bottom-left
        {8, 10, 16.5f}, {8, 20, 16.5f}, {8, 30, 16.5f}, // bottom edge
        {10, 40, 5},    {10, 40, 10},   {11, 40, 15},   // right edge, bottom-right
        {7, 10, 5},     {7, 10, 10},    {7, 20, 5},     {7, 20, 10}, {7, 30, 5}, {7, 30, 10},
    };
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].frame, expected[i].frame) << i;
        EXPECT_FLOAT_EQ(log[i].x, 101 + expected[i].x) << i;
        EXPECT_FLOAT_EQ(log[i].y, 52 + expected[i].y) << i;
        EXPECT_FLOAT_EQ(log[i].scaleX, 0.5f) << i;
    }
}

using GuiButtonLabelTest = GuiTextBoxTest;

TEST_F(GuiButtonLabelTest, FitToContentRoundsUpToWholePieces) {
    GuiButton button;
    button.Setup(-1, -1, -1, 0, 0, "AA", 12, -1, 0, true);
    button.leftW = button.midW = button.rightW = 7;
    button.FitToContent();
    EXPECT_EQ(button.GetWidth(), 35); // 14 + 20 = 34, up to 5 pieces
    button.leftW = button.midW = button.rightW = 10;
    button.FitToContent();
    EXPECT_EQ(button.GetWidth(), 40); // already whole
    // The label is measured whole: a trailing space counts.
    button.Setup(-1, -1, -1, 0, 0, "AA ", 12, -1, 0, true);
    button.leftW = button.midW = button.rightW = 10;
    button.FitToContent();
    EXPECT_EQ(button.GetWidth(), 50);
}

TEST_F(GuiButtonLabelTest, AWideLabelScrollsAndPausesJustOver2000Ms) {
    GuiButton fits, wide;
    fits.Setup(-1, -1, -1, 0, 0, "AAAAAAAAAA", 12, -1, 0, true);  // 100 wide
    wide.Setup(-1, -1, -1, 0, 0, "AAAAAAAAAAA", 12, -1, 0, true); // 110 wide
    fits.SetGeometry(0, 0, 104, 20);
    wide.SetGeometry(0, 0, 104, 20);
    fits.Animate(40);
    EXPECT_FALSE(fits.IsMarqueeOn());
    wide.Animate(40);
    EXPECT_TRUE(wide.IsMarqueeOn());
    EXPECT_EQ(wide.GetMarqueeOffset(), -1); // from 0 at once
    int steps = 1;
    while (wide.GetMarqueeOffset() != GuiButton::MarqueePause && steps < 1000) {
        wide.Animate(40);
        ++steps;
    }
    EXPECT_EQ(steps, 126); // 0 down to -125, then the pause
    for (int t = 0; t < 2000; t += 40) wide.Animate(40);
    EXPECT_EQ(wide.GetMarqueeOffset(), GuiButton::MarqueePause);
    wide.Animate(40);
    EXPECT_EQ(wide.GetMarqueeOffset(), GuiButton::MarqueePause - 1);
}

} // namespace
