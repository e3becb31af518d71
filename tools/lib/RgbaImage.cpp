/*
 * Draws into a row-major pixel array using integer blending. FillRect, FillEllipse and Blend work
 * out a colour and a coverage per pixel and hand both to Over, which alone clips to the canvas and
 * composites, so shapes may lie partly or wholly outside it. Halved leaves the canvas as it is and
 * returns a smaller one.
 */
#include "tools/lib/RgbaImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t FullCoverage = 255;
// Samples per pixel side when the ellipse edge is measured.
constexpr int32_t EdgeSamples = 4;

// Weighted mean rounded to nearest by adding total / 2: from 0 to 255 at weight 1 of 2 gives (255
// + 1) / 2 = 128. The total must not be 0, and weight must not exceed it or the unsigned
// subtraction wraps.
uint8_t Mix(uint8_t from, uint8_t to, uint32_t weight, uint32_t total) {
    return uint8_t((uint32_t(from) * (total - weight) + uint32_t(to) * weight + total / 2) / total);
}

} // namespace

RgbaImage::RgbaImage(uint32_t w, uint32_t h, Rgba8 fill)
    : width(w), height(h), pixels(size_t(w) * h, fill) {}

void RgbaImage::Over(int32_t x, int32_t y, Rgba8 c, uint32_t coverage) {
    // The sign tests come before the casts to unsigned, and the whole line has to pass before the
    // pixel is indexed.
    if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height || coverage == 0) return;
    Rgba8& d = pixels[size_t(y) * width + uint32_t(x)];
    // Source alpha scaled by coverage, composited over the destination (straight alpha).
    const uint32_t sa = uint32_t(c.a) * coverage / FullCoverage;
    // The destination keeps what the source leaves free: an opaque source at coverage 127 has sa
    // 127, and over an opaque pixel da is 128, so outA stays 255.
    const uint32_t da = uint32_t(d.a) * (FullCoverage - sa) / FullCoverage;
    const uint32_t outA = sa + da;
    // Both alphas are 0 here, and the channel division below would divide by zero.
    if (outA == 0) return;
    const auto channel = [&](uint8_t s, uint8_t t) {
        return uint8_t((uint32_t(s) * sa + uint32_t(t) * da + outA / 2) / outA);
    };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), uint8_t(outA)};
}

void RgbaImage::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, Rgba8 top, Rgba8 bottom) {
    for (int32_t row = 0; row < h; ++row) {
        // Dividing by h - 1 makes the last row exactly the bottom colour. A single row has span 1
        // instead of 0 and takes the top colour.
        const uint32_t span = uint32_t(std::max(h - 1, 1));
        const Rgba8 c{
            Mix(top.r, bottom.r, uint32_t(row), span), Mix(top.g, bottom.g, uint32_t(row), span),
            Mix(top.b, bottom.b, uint32_t(row), span), Mix(top.a, bottom.a, uint32_t(row), span)};
        for (int32_t column = 0; column < w; ++column) Over(x + column, y + row, c, FullCoverage);
    }
}

void RgbaImage::FillEllipse(int32_t x, int32_t y, int32_t w, int32_t h, Rgba8 colour) {
    if (w <= 0 || h <= 0) return;
    const double rx = w / 2.0, ry = h / 2.0;
    constexpr int32_t Samples = EdgeSamples * EdgeSamples;
    for (int32_t row = 0; row < h; ++row)
        for (int32_t column = 0; column < w; ++column) {
            int32_t inside = 0;
            for (int32_t s = 0; s < Samples; ++s) {
                // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875 of
                // the pixel, measured from the ellipse centre.
                const double px = column + (s % EdgeSamples + 0.5) / EdgeSamples - rx;
                const double py = row + (s / EdgeSamples + 0.5) / EdgeSamples - ry;
                if (px * px / (rx * rx) + py * py / (ry * ry) <= 1.0) ++inside;
            }
            // All 16 samples inside give 255, 8 give 127, and none gives 0, which Over skips.
            Over(x + column, y + row, colour, uint32_t(inside) * FullCoverage / Samples);
        }
}

void RgbaImage::Blend(const uint8_t* mask, uint32_t maskWidth, uint32_t maskHeight, int32_t x,
                      int32_t y, Rgba8 colour) {
    for (uint32_t row = 0; row < maskHeight; ++row)
        for (uint32_t column = 0; column < maskWidth; ++column)
            Over(x + int32_t(column), y + int32_t(row), colour,
                 mask[size_t(row) * maskWidth + column]);
}

RgbaImage RgbaImage::Halved() const {
    RgbaImage half(HalvedLevelSize(width), HalvedLevelSize(height));
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            uint32_t n = 0;
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    const uint32_t sx = 2 * x + dx, sy = 2 * y + dy;
                    // At an odd edge only existing pixels are summed, and n counts them, so the
                    // average is not darkened: in a width of 5, x = 2 reads column 4 alone.
                    if (sx >= width || sy >= height) continue;
                    const Rgba8 p = At(sx, sy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                    ++n;
                }
            // The division truncates, and colour is averaged without regard to alpha, so the
            // colour of transparent pixels counts too.
            half.pixels[size_t(y) * half.width + x] = {uint8_t(sum[0] / n), uint8_t(sum[1] / n),
                                                       uint8_t(sum[2] / n), uint8_t(sum[3] / n)};
        }
    return half;
}
