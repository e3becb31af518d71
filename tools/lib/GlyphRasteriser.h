#pragma once
// Glyphs of a TrueType face rendered with FreeType at a pixel size: coverage masks (0-255) with
// their placement against the pen and baseline, for the font sprites and the sprites' labels.
#include "tools/lib/RgbaImage.h"

#include <cstdint>
#include <string>
#include <vector>

class GlyphRasteriser {
public:
    struct Glyph {
        bool found = false; // the face has the code point
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t left = 0;    // from the pen to the mask's first column
        int32_t top = 0;     // from the baseline up to the mask's first row
        int32_t advance = 0; // whole pixels
        std::vector<uint8_t> coverage;
    };

    // Throws std::runtime_error when the face does not open or takes no such size.
    GlyphRasteriser(const std::string& facePath, uint32_t pixelSize);
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    Glyph Render(uint32_t codePoint) const;
    // Whole pixels from the baseline up to the face's top, and from line to line.
    int32_t Ascender() const { return ascender; }
    int32_t LineHeight() const { return lineHeight; }

    // Draws a UTF-8 text on one line, centred in the box (x, y, w, h).
    void DrawCentred(RgbaImage& image, const std::string& text, int32_t x, int32_t y, int32_t w,
                     int32_t h, Rgba8 colour) const;

private:
    void* library = nullptr; // FT_Library
    void* face = nullptr;    // FT_Face
    int32_t ascender = 0;
    int32_t lineHeight = 0;
};
