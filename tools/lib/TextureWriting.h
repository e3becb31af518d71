#pragma once
// What the texture file writers share: the colour a level is filled with, the halving of a
// level's size down the mip chain, and cutting a finished file short for damaged variants.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    bool operator==(const Rgba8&) const = default;
};

// The next level's width or height: half, at least 1.
inline uint32_t HalvedLevelSize(uint32_t size) {
    return size > 1 ? size / 2 : 1;
}

// Bytes of a level of 4x4 blocks (DXT, ATC): whole blocks in each direction.
inline uint32_t FourByFourLevelBytes(uint32_t blockBytes, uint32_t width, uint32_t height) {
    return blockBytes * ((width + 3) / 4) * ((height + 3) / 4);
}

// Keeps the first size bytes of a file when a size is given and the file is longer.
void CutFileShort(std::vector<uint8_t>& bytes, std::optional<size_t> size);

// Appends unit over and over until size bytes were added; the last copy may be cut short.
void AppendRepeated(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& unit, size_t size);

// Bytes that stand for blocks whose content the writer does not encode (ATC, PVRTC): a pattern
// that differs by level so that a misplaced level shows.
void AppendOpaqueBlocks(std::vector<uint8_t>& bytes, size_t count, size_t level);
