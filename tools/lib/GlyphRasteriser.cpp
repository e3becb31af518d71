/*
 * Wraps one FreeType library and one face, opened together in the constructor and released
 * together in the destructor. Render turns a code point into a mask that owns its bytes, and
 * DrawCentred renders a whole text first to learn its width before it blends anything.
 */
#include "tools/lib/GlyphRasteriser.h"

#include "gui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace {

// FreeType's metrics are in 26.6 fixed point.
constexpr int32_t FixedPointShift = 6;

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    // A zero from the decoder ends the loop, so a text stops at its first NUL character.
    const char* cursor = text.c_str();
    while (const uint32_t c = DecodeUtf8Char(&cursor)) out.push_back(c);
    return out;
}

} // namespace

GlyphRasteriser::GlyphRasteriser(const std::string& facePath, uint32_t pixelSize) {
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) throw std::runtime_error("FreeType does not start");
    library = ft;
    FT_Face f = nullptr;
    // The destructor does not run when a constructor throws, so each failure from here on releases
    // by hand what is already open.
    if (FT_New_Face(ft, facePath.c_str(), 0, &f) != 0) {
        FT_Done_FreeType(ft);
        throw std::runtime_error("cannot open the font face " + facePath);
    }
    face = f;
    if (FT_Set_Pixel_Sizes(f, 0, pixelSize) != 0) {
        FT_Done_Face(f);
        FT_Done_FreeType(ft);
        throw std::runtime_error("the font face " + facePath + " has no size " +
                                 std::to_string(pixelSize));
    }
    // The size metrics hold for the pixel size just set, so they are read only after that call
    // succeeds.
    ascender = int32_t(f->size->metrics.ascender >> FixedPointShift);
    lineHeight = int32_t(f->size->metrics.height >> FixedPointShift);
}

GlyphRasteriser::~GlyphRasteriser() {
    // The face goes first, since it belongs to the library.
    FT_Done_Face(Face(face));
    FT_Done_FreeType(static_cast<FT_Library>(library));
}

GlyphRasteriser::Glyph GlyphRasteriser::Render(uint32_t codePoint) const {
    Glyph glyph;
    FT_Face f = Face(face);
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    // Index 0 is FreeType's answer for a character the face lacks; the glyph then keeps found
    // false, an empty mask and no advance.
    if (index == 0 || FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.found = true;
    glyph.width = bitmap.width;
    glyph.height = bitmap.rows;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Adding half a pixel rounds to the nearest: 672 (10.5 pixels) becomes 704 >> 6 = 11, while
    // 650 becomes 682 >> 6 = 10.
    glyph.advance = int32_t((slot->advance.x + (1 << (FixedPointShift - 1))) >> FixedPointShift);
    glyph.coverage.resize(size_t(bitmap.width) * bitmap.rows);
    // FreeType's rows are pitch bytes apart, which can be more than the width, so the mask is
    // packed row by row. The copy is needed because the next load reuses the slot.
    for (uint32_t row = 0; row < bitmap.rows; ++row)
        for (uint32_t column = 0; column < bitmap.width; ++column)
            glyph.coverage[size_t(row) * bitmap.width + column] =
                bitmap.buffer[ptrdiff_t(row) * bitmap.pitch + column];
    return glyph;
}

void GlyphRasteriser::DrawCentred(RgbaImage& image, const std::string& text, int32_t x, int32_t y,
                                  int32_t w, int32_t h, Rgba8 colour) const {
    std::vector<Glyph> glyphs;
    int32_t width = 0;
    for (uint32_t c : CodePoints(text)) {
        glyphs.push_back(Render(c));
        width += glyphs.back().advance;
    }
    // A text 60 wide in a box at x 10, 100 wide, starts at 30. A text wider than the box is not
    // clipped here and sticks out on both sides.
    int32_t pen = x + (w - width) / 2;
    const int32_t baseline = y + (h - lineHeight) / 2 + ascender;
    for (const Glyph& g : glyphs) {
        image.Blend(g.coverage.data(), g.width, g.height, pen + g.left, baseline - g.top, colour);
        pen += g.advance;
    }
}
