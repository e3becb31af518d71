#pragma once
// Writes legacy (version 2) PVR texture files: a 52-byte header and the surfaces (one, or six
// cube faces), each its levels top first. Raw formats hold the level's colour in every pixel,
// ETC1 levels solid-colour blocks, PVRTC levels opaque blocks of the right size. Overrides
// replace header fields, for the damaged files readers must refuse.
#include "tools/lib/TextureWriting.h"

#include <cstdint>
#include <optional>
#include <vector>

// Pixel format codes: the low byte of the flags.
enum class PvrFormat : uint8_t {
    Rgba5551Legacy = 0x01,
    Pvrtc2Legacy = 0x0C,
    Pvrtc4Legacy = 0x0D,
    Rgba4444 = 0x10,
    Rgba5551 = 0x11,
    Rgba8888 = 0x12,
    Rgb565 = 0x13,
    Rgb888 = 0x15,
    Luminance8 = 0x16, // the colour's red channel
    LuminanceAlpha88 = 0x17,
    Pvrtc2 = 0x18,
    Pvrtc4 = 0x19,
    Etc1 = 0x36,
};

constexpr uint32_t PvrCubeMapFlag = 0x1000;
constexpr uint32_t PvrAlphaFlag = 0x8000;
constexpr uint32_t PvrCubeFaces = 6;

struct PvrOverrides {
    std::optional<uint32_t> headerSize;
    std::optional<uint32_t> height;
    std::optional<uint32_t> width;
    std::optional<uint32_t> mipCount;
    std::optional<uint32_t> flags;     // the whole field
    std::optional<uint8_t> formatCode; // only the low byte (0x14 is no format)
    std::optional<uint32_t> dataSize;  // so large that surface offsets wrap
    std::optional<uint32_t> bitCount;
    std::optional<uint32_t> magic;
    std::optional<uint32_t> surfaceCount;
    std::optional<size_t> truncatedSize;
};

struct PvrTexture {
    // Written as given, 0 included; the level sizes follow the container's rule.
    uint32_t width = 4;
    uint32_t height = 4;
    PvrFormat format = PvrFormat::Rgba8888;
    bool alpha = false;   // the alpha flag, which PVRTC data carries
    bool cubeMap = false; // needs six surfaces
    // Per surface (cube faces +X, -X, +Y, -Y, +Z, -Z), one colour per level, top first; every
    // surface has the same number of levels, and the mip count written is that number - 1.
    std::vector<std::vector<Rgba8>> surfaces = {{Rgba8{}}};
    PvrOverrides overrides;
};

constexpr size_t PvrHeaderBytes = 52;

// Bits per pixel as the header states them.
uint32_t PvrBitCount(PvrFormat format);
bool PvrIsCompressed(PvrFormat format);
// Bytes of one level, by the container's rule: bit count x whole blocks (at least the
// format's minimum in each direction) / 8.
uint32_t PvrLevelBytes(PvrFormat format, uint32_t width, uint32_t height);

// Throws std::invalid_argument for a cube map without six surfaces or surfaces of differing
// level counts.
std::vector<uint8_t> BuildPvr(const PvrTexture& texture);
// A one-level RGBA 8888 texture of the given pixels, rows top first (the sprite textures).
// Throws std::invalid_argument when the pixel count is not width x height.
std::vector<uint8_t> BuildPvrImage(uint32_t width, uint32_t height,
                                   const std::vector<Rgba8>& pixels);
