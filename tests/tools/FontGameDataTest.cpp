// The demo's fonts as makefont draws them: loaded by the text renderer from the built game
// data and drawn on Mesa in both resolutions.
#include "gui/FontTables.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "tests/support/GameDataSprites.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int Size = 32;

class FontGameData : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->SetViewport({0, 0, Size, Size});
        for (const char* name : {"font_large", "font_medium", "font_small", "font_numbers"})
            CopyGameDataSprite(bed, "fonts", "fonts_android", name, true);
        InitSpriteBatch();
        texts.LoadFonts(0, GetParam());
        for (int f = 1; f <= 4; ++f) ASSERT_NE(texts.GetFontSprite(f), nullptr) << f;
    }
    void TearDown() override { ReleaseSpriteBatch(); }

    TechniqueTestBed bed{};
    TextRenderer texts;
};

// Whether a read-back pixel is lit, and whether it carries palette colour 1's tint (less red
// than green).
bool Lit(const Pixel& p) {
    return p[1] > 100;
}
bool Tinted(const Pixel& p) {
    return Lit(p) && p[1] - p[0] > 12;
}

} // namespace

TEST_P(FontGameData, TheTablesAreSortedAndTheSpriteHasAGlyphPerEntry) {
    for (int32_t kind = 0; kind <= 4; ++kind) {
        const FontTable table = GetFontTable(kind);
        EXPECT_TRUE(std::is_sorted(table.codePoints, table.codePoints + table.count)) << kind;
        EXPECT_EQ(std::adjacent_find(table.codePoints, table.codePoints + table.count),
                  table.codePoints + table.count)
            << kind;
        EXPECT_LE(table.count, 255u) << kind; // a frame counts its frame-modules in a byte
    }
    const GlesSprite* sprite = texts.GetFontSprite(3);
    EXPECT_EQ(size_t(sprite->GetModuleCount()), GetFontTable(0).count);
    EXPECT_EQ(sprite->GetTexCoordMultiplier(), 1.0f);
    // Wider glyphs are wider in the sprite too.
    Font& font = *texts.GetFont(3);
    EXPECT_GT(font.GetCharWidth('W'), font.GetCharWidth('i'));
    EXPECT_GT(font.GetLineHeight(), 6.0f);
}

TEST_P(FontGameData, ToolMadeFontDrawsTheEscapedLetterInFontOneColourOne) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    bed.renderer->BeginFrame();
    texts.DrawString("A#f21B", 1, 1, 0, 3, 0, 0, 0);
    bed.renderer->EndFrame();
    EXPECT_EQ(texts.GetFont(1)->GetColor(), 1);
    // A in font 3 (white), then B in font 1 with its tint, to the right of A.
    const int bStart = 1 + int(texts.GetFont(3)->GetCharWidth('A'));
    int whiteA = 0, tintedB = 0, tintedLeft = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Pixel p = ReadPixel(x, Size - 1 - y);
            if (x < bStart) {
                whiteA += Lit(p) && !Tinted(p);
                tintedLeft += Tinted(p);
            } else {
                tintedB += Tinted(p);
            }
        }
    EXPECT_GT(whiteA, 5);
    EXPECT_EQ(tintedLeft, 0);
    EXPECT_GT(tintedB, 5);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, FontGameData, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "High" : "Low"; });
