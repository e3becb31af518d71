/*
 * Turns text bytes into glyphs of a font sprite. DecodeUtf8Char yields code points, MapCodePoint
 * finds each one's place in the sorted table of the font's kind, and that place is the module
 * number which GetCharWidth measures and DrawChar paints in frame 0. Colour and alpha are joined
 * in the sprite's own colour, which SetRGB writes.
 */
#include "gui/Font.h"

#include "gui/FontTables.h"
#include "gui/GlesSprite.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t Palette[Font::PaletteSize] = {
    0xFFFFFFFF, 0xFFDAF5F5, 0xFFFFB600, 0xFF66FFFF, 0xFFFF0000,
    0xFF00FF00, 0xFFFFFF00, 0xFF825400, 0xFFFFFFFF, 0xFF4A0000,
};
constexpr uint32_t Space = 0x20;
constexpr uint32_t FullStop = 0x2E;
constexpr uint32_t Euro = 0x20AC;
// The euro sign travels as 0x80 between decoding and lookup.
constexpr uint32_t EuroSlot = 0x80;
constexpr uint32_t IdeographicSpace = 0x3000;
constexpr uint32_t NoBreakSpace = 0xA0;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t RgbMask = 0xFFFFFF;
constexpr int32_t AlphaShift = 24;

// Accented capitals folded to their letter when caps folding is on; 0 = no fold.
char FoldCapital(uint32_t codePoint) {
    switch (codePoint & 0xFF) {
    case 0xC0:
    case 0xC2:
        return 'A';
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
        return 'E';
    case 0xCE:
    case 0xCF:
        return 'I';
    case 0xD4:
        return 'O';
    case 0xD9:
    case 0xDB:
        return 'U';
    case 0xC7:
        return 'C';
    default:
        return 0;
    }
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

void Font::Init(GlesSprite* fontSprite, float letter, float space, float line, float height,
                int32_t kind, bool half) {
    sprite = fontSprite;
    letterSpacing = letter;
    spaceWidth = space;
    lineSpacing = line;
    lineHeight = height;
    tableKind = kind;
    halfSize = half;
    // The sprite's colour is not touched here; the alpha reaches it with the next SetColor or
    // SetRGB. The colour index and caps folding keep what they had.
    alpha = OpaqueAlpha;
}

float Font::GlyphFactor() const {
    // A scale on the sprite replaces the half factor and is not multiplied with it: a half-size
    // font scaled by 0.8 measures with 0.8.
    return sprite && sprite->hasScale ? sprite->scale[0] : GetHalfFactor();
}

int32_t Font::MapCodePoint(uint32_t codePoint) const {
    if (codePoint == EuroSlot) codePoint = Euro;
    if (capsFolding && tableKind == Latin) {
        if (const char letter = FoldCapital(codePoint)) codePoint = uint32_t(letter);
    }
    const FontTable table = GetFontTable(tableKind);
    if (table.count == 0) return 0;
    const uint32_t* end = table.codePoints + table.count;
    const uint32_t* hit = std::lower_bound(table.codePoints, end, codePoint);
    if (hit != end && *hit == codePoint) return int32_t(hit - table.codePoints);
    // A missing glyph shows as the full stop.
    const uint32_t* stop = std::upper_bound(table.codePoints, end, FullStop);
    // In a table of 0x20, 0x2E, 0x41 a missing 0x42 gives 2 - 1 = 1, the full stop. Without a full
    // stop it is the last entry below it, or glyph 0 when there is none.
    return stop == table.codePoints ? 0 : int32_t(stop - table.codePoints - 1);
}

float Font::GetCharWidth(uint32_t codePoint) const {
    if (codePoint == Space) return spaceWidth * GetHalfFactor();
    if (!sprite) return 0;
    SpriteRect r;
    sprite->GetFModuleRect(&r, 0, MapCodePoint(codePoint), 0, 0, 0, 0, 0);
    return float(r.right - r.left) * GlyphFactor();
}

float Font::GetLineHeight() const {
    return lineHeight * GlyphFactor();
}

float Font::DrawChar(uint32_t codePoint, float x, float y, int32_t anchor) {
    const float h = GetHalfFactor();
    // A space paints nothing and takes its width from the font's own setting, so it advances even
    // without a sprite.
    if (codePoint == Space) return spaceWidth * h;
    if (!sprite) return 0;
    const int32_t glyph = MapCodePoint(codePoint);
    SpriteRect r;
    sprite->GetFModuleRect(&r, 0, glyph, 0, 0, 0, 0, 0);
    const float w = float(r.right - r.left);
    // Without an anchor bit (x, y) is the top left corner. Bottom wins over VCenter, and Right
    // over HCenter, when both are set.
    if (anchor & TextAnchor::Bottom)
        y -= h * lineHeight;
    else if (anchor & TextAnchor::VCenter)
        y -= 0.5f * h * lineHeight;
    if (anchor & TextAnchor::Right)
        x -= h * w;
    else if (anchor & TextAnchor::HCenter)
        x -= 0.5f * h * w;
    if (halfSize) {
        // Cuts to steps of half a unit, so that a double-resolution glyph can stand between whole
        // units: 3.7 becomes trunc(7.4) / 2 = 3.5, where the branch below gives 3.
        sprite->PaintFModuleF(0, glyph, std::trunc(2 * x) / 2, std::trunc(2 * y) / 2, 0);
    } else {
        sprite->PaintFModule(0, glyph, int32_t(x), int32_t(y), 0);
    }
    // The advance leaves out the letter spacing, which the caller has to add.
    return w * GlyphFactor();
}

void Font::SetColor(int32_t index) {
    // Forgets the index but leaves the sprite in the colour it has.
    if (index == NoColour) {
        colourIndex = NoColour;
        return;
    }
    if (index < 0 || index >= PaletteSize) index = 0;
    colourIndex = index;
    SetRGB(Palette[index]);
}

void Font::SetRGB(uint32_t rgb) {
    // The top byte of rgb is dropped in favour of the font's alpha at this moment: alpha 128 with
    // 0xFFFFB600 stores 0x80FFB600.
    if (sprite) sprite->colour = (uint32_t(alpha) << AlphaShift) | (rgb & RgbMask);
}

uint32_t Font::GetRGB() const {
    return sprite ? sprite->colour : 0;
}

uint32_t DecodeUtf8Char(const char** cursor) {
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    const unsigned char b0 = p[0];
    if (b0 == 0) return 0;
    uint32_t codePoint = b0;
    int32_t length = 1;
    if ((b0 & 0xE0) == 0xE0) {
        // The bytes are tested in order, and a NUL is no continuation byte, so a text cut off in
        // the middle of a sequence is not read past its end. The cursor stays put on 0, so a
        // caller has to stop there or it would loop on the same byte.
        if (!IsContinuation(p[1]) || !IsContinuation(p[2])) return 0;
        // For E2 82 AC this is 0x2000 | 0x80 | 0x2C = 0x20AC, the euro sign.
        codePoint = ((b0 & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        length = 3;
    } else if ((b0 & 0xE0) == 0xC0) {
        if (!IsContinuation(p[1])) return 0;
        codePoint = ((b0 & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        length = 2;
    }
    *cursor += length;
    if ((codePoint == IdeographicSpace && length > 1) || codePoint == NoBreakSpace ||
        codePoint == Tab)
        return Space;
    return codePoint == Euro ? EuroSlot : codePoint;
}

int32_t FontIndexFromEscape(int32_t digit) {
    switch (digit) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 0:
        return 3;
    default:
        return digit;
    }
}
