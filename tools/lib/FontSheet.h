#pragma once
// The sprite of a bitmap font drawn from TrueType faces (each glyph from the first face that has
// it): one module per entry of a code-point
// table, in the table's order (module 0 the space), each a cell of the face's line height with
// its glyph white on the baseline, the coverage in alpha; frame 0 holds one frame-module per
// entry, and frame-module 0's offsets are the letter and line spacings.
#include "gui/FontTables.h"
#include "tools/lib/GlyphRasteriser.h"
#include "tools/lib/SpriteSheetDescription.h"

#include <cstdint>
#include <vector>

struct FontSheetLayout {
    int32_t letterSpacing = 1;
    int32_t lineSpacing = 2;
    uint32_t textureWidth = 256;
};

struct FontSheet {
    SpriteSheet sheet;
    size_t missingGlyphs = 0; // entries no face has, left as empty cells
};

// Throws std::runtime_error for a table the format cannot hold (more than 255 entries), no
// faces, or glyphs that do not fit the largest texture.
FontSheet BuildFontSheet(const std::vector<const GlyphRasteriser*>& faces, const FontTable& table,
                         const FontSheetLayout& layout);
