#pragma once
// A bitmap font: a sprite whose frame 0 holds one frame-module per glyph, in the order of a
// sorted code-point table. Metrics come from the sprite (module 0 is the space); colours come
// from a fixed palette with the font's own alpha.
#include <cstdint>

class GlesSprite;

namespace TextAnchor {
constexpr int32_t HCenter = 1;
constexpr int32_t VCenter = 2;
constexpr int32_t Right = 8;
constexpr int32_t Bottom = 32;
} // namespace TextAnchor

class Font {
public:
    static constexpr int32_t PaletteSize = 10;
    static constexpr int32_t NoColour = -1;
    static constexpr int32_t OpaqueAlpha = 255;
    enum TableKind : int32_t { Latin = 0, Japanese = 1, Chinese = 2, Korean = 3, Cyrillic = 4 };

    void Init(GlesSprite* sprite, float letterSpacing, float spaceWidth, float lineSpacing,
              float lineHeight, int32_t tableKind, bool halfSize);

    float DrawChar(uint32_t codePoint, float x, float y, int32_t glyphAnchor);
    float GetCharWidth(uint32_t codePoint) const;
    float GetLineHeight() const;
    void SetColor(int32_t index);
    int32_t GetColor() const { return colourIndex; }
    void SaveColor() { savedColourIndex = colourIndex; }
    int32_t GetSavedColor() const { return savedColourIndex; }
    void SetRGB(uint32_t rgb);
    uint32_t GetRGB() const;
    void SetAlpha(int32_t a) { alpha = a < 0 ? 0 : a > OpaqueAlpha ? OpaqueAlpha : a; }
    int32_t GetAlpha() const { return alpha; }
    void SetCapsMode(bool on) { capsFolding = on; }
    int32_t MapCodePoint(uint32_t codePoint) const;

    GlesSprite* GetSprite() const { return sprite; }
    float GetLetterSpacing() const { return letterSpacing; }
    float GetLineSpacing() const { return lineSpacing; }
    // 0.5 for a double-resolution sprite, else 1.
    float GetHalfFactor() const { return halfSize ? 0.5f : 1.0f; }

private:
    float GlyphFactor() const;

    int32_t colourIndex = NoColour;
    int32_t savedColourIndex = NoColour;
    GlesSprite* sprite = nullptr; // the text renderer's
    int32_t alpha = OpaqueAlpha;
    int32_t tableKind = Latin;
    bool capsFolding = false;
    bool halfSize = false;
    float letterSpacing = 2.0f;
    float spaceWidth = 6.0f;
    float lineSpacing = 2.0f;
    float lineHeight = 10.0f;
};

// One code point from UTF-8, advancing the cursor. Stops (answers 0 without advancing) at a NUL
// and at a sequence whose continuation bytes are missing. U+3000, U+00A0 and U+0009 answer a
// space, U+20AC answers 0x80.
uint32_t DecodeUtf8Char(const char** cursor);
// The font an escape digit selects: 1 → 2, 2 → 1, 0 → 3, others unchanged.
int32_t FontIndexFromEscape(int32_t digit);
