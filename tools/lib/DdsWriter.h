#pragma once
// Writes DirectDraw Surface files with DXT1, DXT3 or DXT5 data: a 128-byte header and the mip
// levels, top first, each filled with one colour encoded as 4x4 blocks. Overrides replace
// header fields after the writer filled them in, for the damaged files readers must refuse.
#include "tools/lib/TextureWriting.h"

#include <cstdint>
#include <optional>
#include <vector>

// The FourCC codes of the three block formats.
enum class DxtFormat : uint32_t {
    Dxt1 = 0x31545844,
    Dxt3 = 0x33545844,
    Dxt5 = 0x35545844,
};

struct DdsOverrides {
    std::optional<uint32_t> magic;
    std::optional<uint32_t> headerSize;
    std::optional<uint32_t> flags;
    std::optional<uint32_t> height;
    std::optional<uint32_t> width;
    std::optional<uint32_t> pitch;
    std::optional<uint32_t> depth;
    std::optional<uint32_t> mipCount; // 0x80000000 for a chain that cannot be there
    std::optional<uint32_t> pixelFormatFlags;
    std::optional<uint32_t> fourCC;
    std::optional<uint32_t> caps;
    std::optional<uint32_t> caps2; // 0x200 for a cube map
    std::optional<size_t> truncatedSize;
};

struct DdsTexture {
    // A size of 0 is written as given; its data is that of size 1, as readers take it.
    uint32_t width = 4;
    uint32_t height = 4;
    DxtFormat format = DxtFormat::Dxt1;
    // One colour per level, top first; the mip count written is their number.
    std::vector<Rgba8> levelColours = {Rgba8{}};
    // When given, every other row of 4x4 blocks of each level (the second, the fourth, ...)
    // takes this colour, so that a move of the texture coordinates shows.
    std::optional<Rgba8> stripeColour;
    DdsOverrides overrides;
};

constexpr size_t DdsHeaderBytes = 128;

// 8 for DXT1, 16 for DXT3 and DXT5.
uint32_t DxtBlockBytes(DxtFormat format);
// Bytes of one level: whole 4x4 blocks.
uint32_t DdsLevelBytes(DxtFormat format, uint32_t width, uint32_t height);
// One 4x4 block of a single colour (DXT1 ignores alpha).
std::vector<uint8_t> SolidDxtBlock(DxtFormat format, Rgba8 colour);

std::vector<uint8_t> BuildDds(const DdsTexture& texture);
