/*
 * Rasterises code points of a font into a sprite sheet, one module for each, and checks the
 * layout, the pixels and the limits. The spacings of the font travel in the offsets of the first
 * frame module, so a reader of the sprite must take them from there.
 */
#include "tools/lib/FontSheet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// These tests need this font installed: a rasteriser throws for a file it cannot open.
const char* const Face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

TEST(FontSheet, OneCellPerEntryWithTheSpacingsOnTheFirstFrameModule) {
    const GlyphRasteriser face(Face, 16);
    // The space, two letters and a hangul syllable the face does not have.
    const uint32_t codePoints[] = {0x20, 'A', 'i', 0xAC00};
    FontSheetLayout layout;
    layout.letterSpacing = 3;
    layout.lineSpacing = 4;
    const FontSheet font = BuildFontSheet({&face}, {codePoints, 4}, layout);
    // The missing syllable is counted but keeps its cell, so the modules still match the code
    // points one to one.
    EXPECT_EQ(font.missingGlyphs, 1u);
    const SpriteDescription& s = font.sheet.sprite;
    ASSERT_EQ(s.modules.size(), 4u);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0].count, 4);
    EXPECT_EQ(s.frameModules[0].dx, 3);
    EXPECT_EQ(s.frameModules[0].dy, 4);
    // Only the first frame module carries the spacings; the others stay at 0.
    EXPECT_EQ(s.frameModules[1].dx, 0);
    EXPECT_GT(s.modules[1].width, s.modules[2].width); // "A" is wider than "i"
    EXPECT_EQ(s.modules[1].height, uint16_t(face.LineHeight()));
    // The glyph is white, its coverage in alpha; the space's cell stays empty.
    int inked = 0, space = 0;
    const SpriteDescription::Module& a = s.modules[1];
    const SpriteDescription::Module& blank = s.modules[0];
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            const Rgba8 p = font.sheet.texture.At(a.x + x, a.y + y);
            if (p.a > 0) {
                ++inked;
                // Colour matters only where there is coverage, so clear pixels are not checked for
                // white.
                EXPECT_EQ(p.r, 255);
            }
        }
    for (uint32_t y = 0; y < blank.height; ++y)
        for (uint32_t x = 0; x < blank.width; ++x)
            space += font.sheet.texture.At(blank.x + x, blank.y + y).a > 0;
    // A loose lower bound, so that the test does not hang on the exact shape of the letter.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(space, 0);
}

TEST(FontSheet, RefusesWhatTheSpriteFormatCannotHold) {
    const GlyphRasteriser face(Face, 8);
    // One more than the 255 entries a font can have; the same list one shorter is accepted below.
    std::vector<uint32_t> many(256);
    for (size_t i = 0; i < many.size(); ++i) many[i] = uint32_t(0x20 + i);
    EXPECT_THROW(BuildFontSheet({&face}, {many.data(), many.size()}, {}), std::runtime_error);
    EXPECT_NO_THROW(BuildFontSheet({&face}, {many.data(), 255}, {}));
    // Without a face there is nothing to draw from, and without code points there is no cell to
    // make: both are errors, not empty sheets.
    EXPECT_THROW(BuildFontSheet({}, {many.data(), 1}, {}), std::runtime_error);
    EXPECT_THROW(BuildFontSheet({&face}, {many.data(), 0}, {}), std::runtime_error);
    EXPECT_THROW(GlyphRasteriser("/nonexistent.ttf", 8), std::runtime_error);
}
