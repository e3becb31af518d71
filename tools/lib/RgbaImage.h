#pragma once
// An RGBA canvas for the sprite and font tools: filled shapes, coverage masks laid down in a
// colour, and the half-size copy that becomes a sprite's "_low" texture.
#include "tools/lib/TextureWriting.h"

#include <cstdint>
#include <vector>

class RgbaImage {
public:
    RgbaImage(uint32_t width, uint32_t height, Rgba8 fill = {0, 0, 0, 0});

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    const std::vector<Rgba8>& Pixels() const { return pixels; }
    Rgba8 At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }

    // Shapes are cut at the canvas edges. A rectangle shades from top to bottom colour.
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, Rgba8 top, Rgba8 bottom);
    // The ellipse inscribed in the rectangle, its edge pixels covered by their share.
    void FillEllipse(int32_t x, int32_t y, int32_t w, int32_t h, Rgba8 colour);
    // A coverage mask (0-255 per pixel, rows of maskWidth) laid at (x, y) in colour, blended
    // over what is there.
    void Blend(const uint8_t* mask, uint32_t maskWidth, uint32_t maskHeight, int32_t x, int32_t y,
               Rgba8 colour);

    // Each pixel the average of a 2x2 block (an odd last row or column is kept alone).
    RgbaImage Halved() const;

private:
    void Over(int32_t x, int32_t y, Rgba8 colour, uint32_t coverage);

    uint32_t width;
    uint32_t height;
    std::vector<Rgba8> pixels;
};
