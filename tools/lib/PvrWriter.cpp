/*
 * Assembles a PVR file from a texture description in one pass: check the surfaces, work out the
 * level sizes, write the header, then append the pixel data. The level sizes are computed once and
 * shared by all surfaces, which is why the surfaces must agree in their number of levels. Header
 * overrides are applied as the fields are written and do not alter the data behind them. The image
 * builder reuses this path for its header and supplies its own pixels.
 */
#include "tools/lib/PvrWriter.h"

#include "tools/lib/Etc1Block.h"
#include "tools/lib/StreamWriter.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint32_t PvrMagic = 0x21525650; // "PVR!"
constexpr size_t PvrChannelMaskWords = 4;
constexpr uint8_t PvrFormatMask = 0xFF;

struct BlockShape {
    uint32_t width;
    uint32_t height;
    uint32_t minBlocks;
};

// Width and height are in pixels, minBlocks is per direction. ETC1 is expressed as single pixels
// with at least 4 each way, so its smallest level is 4 x 4 x 4 bits = 8 bytes, one block.
BlockShape Shape(PvrFormat format) {
    switch (format) {
    case PvrFormat::Pvrtc2Legacy:
    case PvrFormat::Pvrtc2:
        return {8, 4, 2};
    case PvrFormat::Pvrtc4Legacy:
    case PvrFormat::Pvrtc4:
        return {4, 4, 2};
    case PvrFormat::Etc1:
        return {1, 1, 4};
    default:
        return {1, 1, 1};
    }
}

// Scales to the narrower range, rounding to nearest: 128 in 5 bits is (128 x 31 + 127) / 255 = 16.
// With 1 bit, 127 gives 0 and 128 gives 1.
uint32_t Quantise(uint8_t value, uint32_t bits) {
    const uint32_t top = (1u << bits) - 1;
    return (value * top + 127) / 255;
}

std::vector<uint8_t> LittleEndian16(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8)};
}

// One pixel of a raw format.
std::vector<uint8_t> RawPixel(PvrFormat format, Rgba8 c) {
    switch (format) {
    case PvrFormat::Rgba5551Legacy:
    case PvrFormat::Rgba5551:
        // Red takes the top bits and alpha the lowest. Opaque pure red is 31 << 11 | 1 = 0xF801,
        // stored as 0x01, 0xF8.
        return LittleEndian16(Quantise(c.r, 5) << 11 | Quantise(c.g, 5) << 6 |
                              Quantise(c.b, 5) << 1 | Quantise(c.a, 1));
    case PvrFormat::Rgba4444:
        return LittleEndian16(Quantise(c.r, 4) << 12 | Quantise(c.g, 4) << 8 |
                              Quantise(c.b, 4) << 4 | Quantise(c.a, 4));
    case PvrFormat::Rgba8888:
        return {c.r, c.g, c.b, c.a};
    case PvrFormat::Rgb565:
        return LittleEndian16(Quantise(c.r, 5) << 11 | Quantise(c.g, 6) << 5 | Quantise(c.b, 5));
    case PvrFormat::Rgb888:
        return {c.r, c.g, c.b};
    case PvrFormat::Luminance8:
        return {c.r};
    case PvrFormat::LuminanceAlpha88:
        return {c.r, c.a};
    default:
        throw std::invalid_argument("not a raw PVR format");
    }
}

void AppendLevel(std::vector<uint8_t>& bytes, PvrFormat format, Rgba8 colour, size_t size,
                 size_t level) {
    // ETC1 has to be tested first, because PvrIsCompressed is true for it as well. The size is in
    // bytes, as PvrLevelBytes gives it.
    if (format == PvrFormat::Etc1) {
        const auto block = SolidEtc1Block(colour);
        AppendRepeated(bytes, std::vector<uint8_t>(block.begin(), block.end()), size);
    } else if (PvrIsCompressed(format)) {
        AppendOpaqueBlocks(bytes, size, level);
    } else {
        AppendRepeated(bytes, RawPixel(format, colour), size);
    }
}

} // namespace

uint32_t PvrBitCount(PvrFormat format) {
    switch (format) {
    case PvrFormat::Pvrtc2Legacy:
    case PvrFormat::Pvrtc2:
        return 2;
    case PvrFormat::Pvrtc4Legacy:
    case PvrFormat::Pvrtc4:
    case PvrFormat::Etc1:
        return 4;
    case PvrFormat::Luminance8:
        return 8;
    case PvrFormat::Rgb888:
        return 24;
    case PvrFormat::Rgba8888:
        return 32;
    // The remaining formats, both 5551 codes, 4444, 565 and luminance with alpha, take two bytes a
    // pixel.
    default:
        return 16;
    }
}

bool PvrIsCompressed(PvrFormat format) {
    return format == PvrFormat::Pvrtc2Legacy || format == PvrFormat::Pvrtc4Legacy ||
           format == PvrFormat::Pvrtc2 || format == PvrFormat::Pvrtc4 || format == PvrFormat::Etc1;
}

uint32_t PvrLevelBytes(PvrFormat format, uint32_t width, uint32_t height) {
    const uint32_t bitCount = PvrBitCount(format);
    const BlockShape s = Shape(format);
    // The minimum also covers a side of 0. A 16 x 4 level in 2-bit PVRTC has 2 blocks across and 1
    // down, raised to 2, so it takes 2 x 8 x 4 x 2 x 2 / 8 = 32 bytes.
    const uint64_t blocksWide = std::max(width / s.width, s.minBlocks);
    const uint64_t blocksHigh = std::max(height / s.height, s.minBlocks);
    return uint32_t(uint64_t(bitCount) * s.width * s.height * blocksWide * blocksHigh / 8);
}

std::vector<uint8_t> BuildPvr(const PvrTexture& texture) {
    const PvrOverrides& o = texture.overrides;
    if (texture.surfaces.empty()) throw std::invalid_argument("a PVR texture needs a surface");
    if (texture.cubeMap && texture.surfaces.size() != PvrCubeFaces)
        throw std::invalid_argument("a PVR cube map needs six surfaces");
    const size_t levels = texture.surfaces.front().size();
    if (levels == 0) throw std::invalid_argument("a PVR surface needs a level");
    for (const auto& surface : texture.surfaces)
        if (surface.size() != levels)
            throw std::invalid_argument("PVR surfaces differ in their number of levels");

    const uint32_t bitCount = PvrBitCount(texture.format);
    std::vector<uint32_t> levelBytes;
    uint32_t surfaceBytes = 0;
    uint32_t w = texture.width, h = texture.height;
    for (size_t level = 0; level < levels; ++level) {
        levelBytes.push_back(PvrLevelBytes(texture.format, w, h));
        // This is the sum over the levels of one surface; a cube map's data size field is not
        // multiplied by six.
        surfaceBytes += levelBytes.back();
        w = HalvedLevelSize(w);
        h = HalvedLevelSize(h);
    }

    uint32_t flags = uint32_t(texture.format) | (texture.cubeMap ? PvrCubeMapFlag : 0) |
                     (texture.alpha ? PvrAlphaFlag : 0);
    flags = o.flags.value_or(flags);
    // Applied after the whole-field override, so the two combine: flags 0x8012 with format code
    // 0x14 become 0x8014.
    if (o.formatCode) flags = (flags & ~uint32_t(PvrFormatMask)) | *o.formatCode;

    StreamWriter out;
    out.U32(o.headerSize.value_or(PvrHeaderBytes));
    out.U32(o.height.value_or(texture.height));
    out.U32(o.width.value_or(texture.width));
    // The top level is not counted, so a texture with a single level states 0.
    out.U32(o.mipCount.value_or(uint32_t(levels - 1)));
    out.U32(flags);
    out.U32(o.dataSize.value_or(surfaceBytes));
    out.U32(o.bitCount.value_or(bitCount));
    // The four channel masks are written as 0. With the seven words before and the two after, the
    // header is 13 words, or 52 bytes.
    for (size_t i = 0; i < PvrChannelMaskWords; ++i) out.U32(0);
    out.U32(o.magic.value_or(PvrMagic));
    out.U32(o.surfaceCount.value_or(uint32_t(texture.surfaces.size())));
    // Sizes come from the real dimensions and levels, so an overridden width or data size
    // disagrees with the bytes that follow.
    for (const auto& surface : texture.surfaces)
        for (size_t level = 0; level < levels; ++level)
            AppendLevel(out.Data(), texture.format, surface[level], levelBytes[level], level);

    std::vector<uint8_t> bytes = std::move(out.Data());
    // Cutting comes last, so the size counts from the start of the file, header included.
    CutFileShort(bytes, o.truncatedSize);
    return bytes;
}

std::vector<uint8_t> BuildPvrImage(uint32_t width, uint32_t height,
                                   const std::vector<Rgba8>& pixels) {
    // Widening before the multiplication keeps a large width x height from wrapping at 32 bits
    // where size_t is wider.
    if (pixels.size() != size_t(width) * height)
        throw std::invalid_argument("the PVR image's pixels do not match its size");
    PvrTexture texture;
    texture.width = width;
    texture.height = height;
    texture.alpha = true;
    // The default single surface with one level is enough here, since the header depends on the
    // size and format and not on the colour.
    std::vector<uint8_t> bytes = BuildPvr(texture);
    // The header stays; the filled level is replaced by the pixels.
    bytes.resize(PvrHeaderBytes);
    for (const Rgba8& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
}
