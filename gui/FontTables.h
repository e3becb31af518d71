#pragma once
// The sorted code-point tables of the fonts, by table kind; the glyph order of the font sprites.
#include <cstddef>
#include <cstdint>

struct FontTable {
    const uint32_t* codePoints;
    size_t count;
};

// Kinds 0 (Latin) to 4 (Cyrillic); an empty table outside them.
FontTable GetFontTable(int32_t kind);
