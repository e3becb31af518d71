/*
 * Packs the glyphs of a code-point table into one texture and describes them as a sprite. A first
 * pass renders each entry, sizes its cell and places the cells left to right in rows. Only then is
 * the texture's height known, so a second pass adds the modules and blends the masks. Both passes
 * follow the table's order, which the module order depends on.
 */
#include "tools/lib/FontSheet.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// A frame counts its frame-modules in one byte.
constexpr size_t MaxGlyphs = std::numeric_limits<uint8_t>::max();
constexpr uint32_t MaxTextureHeight = 4096;
constexpr uint32_t CellPadding = 1;
constexpr Rgba8 GlyphColour{255, 255, 255, 255};

uint32_t PowerOfTwoAtLeast(uint32_t n) {
    uint32_t p = 1;
    while (p < n) p *= 2;
    return p;
}

struct Cell {
    uint32_t x = 0, y = 0, width = 1;
    int32_t shift = 0; // moves a glyph that starts left of its pen into the cell
    GlyphRasteriser::Glyph glyph;
};

} // namespace

FontSheet BuildFontSheet(const std::vector<const GlyphRasteriser*>& faces, const FontTable& table,
                         const FontSheetLayout& layout) {
    if (faces.empty()) throw std::runtime_error("a font needs a face");
    if (table.count == 0) throw std::runtime_error("the font table is empty");
    if (table.count > MaxGlyphs)
        throw std::runtime_error("a font holds at most 255 glyphs, the table has " +
                                 std::to_string(table.count));
    // The largest metrics of all faces give one cell height and one baseline, so glyphs from
    // different faces line up. Starting at 1 keeps a cell from having no height.
    int32_t lineHeight = 1, ascender = 0;
    for (const GlyphRasteriser* face : faces) {
        lineHeight = std::max(lineHeight, face->LineHeight());
        ascender = std::max(ascender, face->Ascender());
    }
    const uint32_t cellHeight = uint32_t(lineHeight);
    FontSheet font;
    std::vector<Cell> cells(table.count);
    uint32_t x = 0, y = 0;
    for (size_t i = 0; i < table.count; ++i) {
        Cell& c = cells[i];
        for (const GlyphRasteriser* face : faces)
            if ((c.glyph = face->Render(table.codePoints[i])).found) break;
        if (!c.glyph.found) ++font.missingGlyphs;
        const GlyphRasteriser::Glyph& g = c.glyph;
        // With left -2, width 9 and advance 6 the shift is 2, the ink ends at -2 + 2 + 9 = 9, and
        // the cell is 9 wide, not 6. The 1 below keeps a missing glyph's cell from being empty.
        c.shift = std::max(0, -g.left);
        const int32_t inked = g.left + c.shift + int32_t(g.width);
        c.width = uint32_t(std::max({g.advance, inked, 1}));
        if (c.width > layout.textureWidth)
            throw std::runtime_error("a glyph is wider than the texture");
        // The padding after a cell is not counted here, so a cell may end flush with the texture's
        // right edge.
        if (x + c.width > layout.textureWidth) {
            x = 0;
            y += cellHeight + CellPadding;
        }
        c.x = x;
        c.y = y;
        x += c.width + CellPadding;
    }
    // With cells 20 high the third row starts at 42 and ends at 62, which gives a height of 64.
    const uint32_t height = PowerOfTwoAtLeast(y + cellHeight);
    if (height > MaxTextureHeight) throw std::runtime_error("the glyphs do not fit the texture");

    SpriteSheet& sheet = font.sheet;
    sheet.texture = RgbaImage(layout.textureWidth, height);
    std::vector<SpriteDescription::FrameModule> parts;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const uint16_t module = sheet.sprite.AddModule(uint16_t(c.x), uint16_t(c.y),
                                                       uint16_t(c.width), uint16_t(cellHeight));
        const GlyphRasteriser::Glyph& g = c.glyph;
        sheet.texture.Blend(g.coverage.data(), g.width, g.height, int32_t(c.x) + g.left + c.shift,
                            int32_t(c.y) + ascender - g.top, GlyphColour);
        parts.push_back({module, 0, 0, 0});
    }
    // Entry 0 exists because an empty table was refused above.
    parts[0].dx = int16_t(layout.letterSpacing);
    parts[0].dy = int16_t(layout.lineSpacing);
    sheet.sprite.AddFrame(parts);
    return font;
}
