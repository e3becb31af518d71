#pragma once
// Writes uncompressed true-colour TGA files: the 18-byte header, an optional image id field and
// the texels, 24 or 32 bits each (blue, green, red, then alpha), rows bottom first. Overrides
// replace header fields after the writer filled them in, for the damaged files readers must
// refuse.
#include "tools/lib/TextureWriting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TgaOverrides {
    std::optional<uint8_t> idLength;
    std::optional<uint8_t> colourMapType; // 1 for a colour map
    std::optional<uint8_t> imageType;     // 1 colour-mapped, 10 run-length true colour
    std::optional<uint16_t> width;
    std::optional<uint16_t> height;
    std::optional<uint8_t> bitsPerTexel;
    std::optional<uint8_t> descriptor; // 0x20 for the top-left origin
    std::optional<size_t> truncatedSize;
};

struct TgaImageDescription {
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t bitsPerTexel = 24; // 24 or 32
    std::string id;            // at most 255 bytes
    // Rows top to bottom, width × height texels; missing ones are written black.
    std::vector<Rgba8> texels;
    TgaOverrides overrides;
};

constexpr size_t TgaHeaderBytes = 18;

std::vector<uint8_t> BuildTga(const TgaImageDescription& image);
