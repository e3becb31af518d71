/*
 * Decodes a picture into three bytes a pixel and measures rectangles of it. Load sets the size and
 * the bytes that the other methods read. The measuring methods do not check their region, so it
 * must first pass Holds, and for Correlation it must pass in both frames.
 */
#include "tests/demo/FrameImage.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <memory>

namespace {

constexpr int RgbChannels = 3;
// Below this spread a region is plain: its correlation is not defined.
constexpr double PlainSpread = 1e-6;

// The weights add up to 1, so brightness keeps the channels' range of 0 to 255.
double Brightness(const Colour& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// The bounds are included: 100 with a tolerance of 10 takes 90 to 110.
bool Near(double channel, double wanted, double tolerance) {
    return wanted == AnyChannel || std::abs(channel - wanted) <= tolerance;
}

} // namespace

bool FrameImage::Load(const std::string& path, std::string& error) {
    int channels = 0;
    // Asking for three channels makes the decoder convert grey or transparent pictures too, so the
    // pixel stride is fixed. The pointer frees the decoder's buffer on both ways out.
    std::unique_ptr<stbi_uc, void (*)(void*)> image(
        stbi_load(path.c_str(), &width, &height, &channels, RgbChannels), stbi_image_free);
    if (!image) {
        error = std::string("does not decode as a picture (") + stbi_failure_reason() + ")";
        return false;
    }
    rgb.assign(image.get(), image.get() + size_t(width) * size_t(height) * RgbChannels);
    return true;
}

bool FrameImage::Holds(const Region& r) const {
    // An empty region is refused because the means divide by its pixel count.
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= width &&
           r.y + r.height <= height;
}

Colour FrameImage::At(int x, int y) const {
    // Pixels lie row by row from the top: in a frame 10 wide, (2, 1) starts at byte (10 + 2) * 3 =
    // 36.
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * RgbChannels];
    return {double(p[0]), double(p[1]), double(p[2])};
}

double FrameImage::BrightnessAt(int x, int y) const {
    return Brightness(At(x, y));
}

Colour FrameImage::MeanColour(const Region& r) const {
    Colour sum;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const Colour c = At(x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
    const double count = double(r.width) * double(r.height);
    return {sum.r / count, sum.g / count, sum.b / count};
}

double FrameImage::MeanBrightness(const Region& r) const {
    // Brightness is linear in the channels, so weighing the mean colour equals averaging every
    // pixel's brightness.
    return Brightness(MeanColour(r));
}

// The standard deviation: a region half at 100 and half at 120 has mean 110 and spread 10.
double FrameImage::BrightnessSpread(const Region& r) const {
    const double mean = MeanBrightness(r);
    double sum = 0.0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const double d = BrightnessAt(x, y) - mean;
            sum += d * d;
        }
    return std::sqrt(sum / (double(r.width) * double(r.height)));
}

int FrameImage::CountNear(const Region& r, const Colour& colour, double tolerance) const {
    int count = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const Colour c = At(x, y);
            if (Near(c.r, colour.r, tolerance) && Near(c.g, colour.g, tolerance) &&
                Near(c.b, colour.b, tolerance))
                ++count;
        }
    return count;
}

double FrameImage::Correlation(const Region& r, const FrameImage& other) const {
    const double meanA = MeanBrightness(r), meanB = other.MeanBrightness(r);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            // Taking off each mean cancels an even shift, and the division at the end cancels a
            // scale. If b is half of a, ab is aa / 2 and bb is aa / 4, which gives 1.
            const double a = BrightnessAt(x, y) - meanA, b = other.BrightnessAt(x, y) - meanB;
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
    const double count = double(r.width) * double(r.height);
    const bool plainA = std::sqrt(aa / count) < PlainSpread;
    const bool plainB = std::sqrt(bb / count) < PlainSpread;
    // A plain region would make the division below 0 / 0 or close to it. One plain region against
    // a patterned one counts as unrelated.
    if (plainA || plainB) return plainA && plainB ? 1.0 : 0.0;
    return ab / std::sqrt(aa * bb);
}
