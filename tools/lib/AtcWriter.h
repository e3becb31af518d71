#pragma once
// Writes the engine's own ATC container: a 16-byte header (u16 width, height, internal format,
// reserved; u32 mip count, reserved) and the levels, top first, each a u32 byte count and that
// many bytes. The blocks are opaque: nothing here decodes ATC. Overrides replace header fields
// and level counts, for the damaged files readers must refuse.
#include "tools/lib/TextureWriting.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The OpenGL internal formats the container holds.
enum class AtcFormat : uint16_t {
    Rgb = 0x8C92,               // 8 bytes per 4x4 block
    RgbaExplicitAlpha = 0x8C93, // 16 bytes per 4x4 block
};

struct AtcOverrides {
    std::optional<uint16_t> width;
    std::optional<uint16_t> height;
    std::optional<uint16_t> format; // 0x8C94 is no ATC container
    std::optional<uint32_t> mipCount;
    // Byte counts written in place of a level's real one, by level index; the level's bytes
    // stay as they are (a count past the end of the file).
    std::map<size_t, uint32_t> levelByteCounts;
    std::optional<size_t> truncatedSize;
};

struct AtcTexture {
    // A size of 0 is written as given; its data is that of size 1, as readers take it.
    uint16_t width = 4;
    uint16_t height = 4;
    AtcFormat format = AtcFormat::Rgb;
    uint32_t levelCount = 1; // the mip count written
    AtcOverrides overrides;
};

constexpr size_t AtcHeaderBytes = 16;

uint32_t AtcBlockBytes(AtcFormat format);
// Bytes of one level: whole 4x4 blocks.
uint32_t AtcLevelBytes(AtcFormat format, uint32_t width, uint32_t height);

std::vector<uint8_t> BuildAtc(const AtcTexture& texture);
