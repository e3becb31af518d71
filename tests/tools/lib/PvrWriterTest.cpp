/*
 * Builds PVR files in memory and reads their header fields and pixel bytes back at fixed offsets.
 * A texture is described as a list of surfaces, each a list of colours with one colour per mip
 * level, and the builder fills every level with its colour. The tests cover raw formats, block
 * sizes of compressed ones, cube maps, and overrides that make the header disagree with the data.
 */
#include "tools/lib/PvrWriter.h"
#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr size_t MipCountOffset = 12;
constexpr size_t FlagsOffset = 16;
constexpr size_t DataSizeOffset = 20;
constexpr size_t SurfaceCountOffset = 48;

// Describes a texture with one surface whose levels all have the same colour. Overrides and the
// cube and alpha settings keep their defaults, and a test changes them afterwards.
PvrTexture Plain(PvrFormat format, uint32_t width, uint32_t height, size_t levels, Rgba8 colour) {
    PvrTexture texture;
    texture.width = width;
    texture.height = height;
    texture.format = format;
    texture.surfaces = {std::vector<Rgba8>(levels, colour)};
    return texture;
}

} // namespace

TEST(PvrWriter, WritesTheHeaderAndTheFirstPixelOfEveryRawFormat) {
    struct Case {
        PvrFormat format;
        uint32_t bitCount;
        std::vector<uint8_t> pixel; // of the colour below
    };
    // The four channels differ, so a swapped or dropped channel changes the expected bytes.
    const Rgba8 colour{0xFF, 0x80, 0x00, 0x40};
    const Case cases[] = {
        {PvrFormat::Rgba5551Legacy, 16, {0x00, 0xFC}}, // 11111 10000 00000 0
        {PvrFormat::Rgba4444, 16, {0x04, 0xF8}},       // 1111 1000 0000 0100
        {PvrFormat::Rgba5551, 16, {0x00, 0xFC}},
        {PvrFormat::Rgba8888, 32, {0xFF, 0x80, 0x00, 0x40}},
        {PvrFormat::Rgb565, 16, {0x00, 0xFC}}, // 11111 100000 00000
        {PvrFormat::Rgb888, 24, {0xFF, 0x80, 0x00}},
        {PvrFormat::Luminance8, 8, {0xFF}},
        {PvrFormat::LuminanceAlpha88, 16, {0xFF, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const std::vector<uint8_t> bytes = BuildPvr(Plain(c.format, 4, 2, 3, colour));
        const uint32_t bytesPerPixel = c.bitCount / 8;
        EXPECT_EQ(U32At(bytes, 0), 52u);
        // The height comes before the width in the header; 4 x 2 is not square, so that an
        // exchange of the two would show.
        EXPECT_EQ(U32At(bytes, 4), 2u);
        EXPECT_EQ(U32At(bytes, 8), 4u);
        EXPECT_EQ(U32At(bytes, MipCountOffset), 2u); // beyond the top level
        EXPECT_EQ(U32At(bytes, FlagsOffset), uint32_t(c.format));
        // The levels are 4 x 2, 2 x 1 and 1 x 1, that is 8 + 2 + 1 = 11 pixels. At 16 bits a pixel
        // this gives 22 bytes.
        EXPECT_EQ(U32At(bytes, DataSizeOffset), (8 + 2 + 1) * bytesPerPixel);
        EXPECT_EQ(U32At(bytes, 24), c.bitCount);
        EXPECT_EQ(U32At(bytes, 44), 0x21525650u); // "PVR!"
        EXPECT_EQ(U32At(bytes, SurfaceCountOffset), 1u);
        ASSERT_EQ(bytes.size(), PvrHeaderBytes + 11 * bytesPerPixel);
        // Compares all 11 pixels, so the smaller levels are checked for their place and colour as
        // well as the top one.
        for (size_t pixel = 0; pixel < 11; ++pixel)
            EXPECT_TRUE(std::equal(c.pixel.begin(), c.pixel.end(),
                                   bytes.begin() + PvrHeaderBytes + pixel * bytesPerPixel));
    }
}

TEST(PvrWriter, SizesCompressedLevelsInWholeBlocksWithTheirMinimum) {
    struct Case {
        PvrFormat format;
        uint32_t width, height;
        std::vector<uint32_t> levels;
    };
    // A 4-bit block covers 4 x 4 pixels and a 2-bit one 8 x 4, both in 8 bytes. At 32 x 8 the
    // 2-bit format needs 4 x 2 blocks, 64 bytes; the next level, 16 x 4, would need 2 x 1 but is
    // raised to 2 x 2, 32 bytes.
    const Case cases[] = {
        // At least 2 x 2 blocks: every level of an 8 x 8 chain takes 32 bytes.
        {PvrFormat::Pvrtc4, 8, 8, {32, 32, 32, 32}},
        {PvrFormat::Pvrtc4Legacy, 16, 16, {128, 32, 32}},
        {PvrFormat::Pvrtc2, 32, 8, {64, 32, 32}},
        {PvrFormat::Pvrtc2Legacy, 8, 8, {32, 32}},
        // At least 4 x 4 pixels, one 8-byte block each.
        {PvrFormat::Etc1, 16, 8, {64, 16, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        EXPECT_TRUE(PvrIsCompressed(c.format));
        const PvrTexture texture = Plain(c.format, c.width, c.height, c.levels.size(), Rgba8{});
        const std::vector<uint8_t> bytes = BuildPvr(texture);
        uint32_t total = 0, w = c.width, h = c.height;
        for (uint32_t expected : c.levels) {
            // Each level is checked alone while w and h step down the chain, and the sum is then
            // compared with the header and the file size.
            EXPECT_EQ(PvrLevelBytes(c.format, w, h), expected);
            total += expected;
            w = HalvedLevelSize(w);
            h = HalvedLevelSize(h);
        }
        EXPECT_EQ(U32At(bytes, MipCountOffset), c.levels.size() - 1);
        EXPECT_EQ(U32At(bytes, DataSizeOffset), total);
        EXPECT_EQ(bytes.size(), PvrHeaderBytes + total);
    }

    PvrTexture alpha = Plain(PvrFormat::Pvrtc4, 8, 8, 1, Rgba8{});
    alpha.alpha = true;
    EXPECT_EQ(U32At(BuildPvr(alpha), FlagsOffset), PvrAlphaFlag | 0x19);
}

TEST(PvrWriter, WritesTheSixFacesOfACubeMapOneAfterAnother) {
    PvrTexture cube;
    cube.width = 2;
    cube.height = 2;
    cube.cubeMap = true;
    cube.surfaces.clear();
    // The red channel marks each colour: the face number in the top level, and 100 more in the
    // second.
    for (uint8_t face = 0; face < PvrCubeFaces; ++face)
        cube.surfaces.push_back({Rgba8{face, 0, 0, 255}, Rgba8{uint8_t(face + 100), 0, 0, 255}});
    const std::vector<uint8_t> bytes = BuildPvr(cube);
    EXPECT_EQ(U32At(bytes, FlagsOffset), PvrCubeMapFlag | 0x12);
    EXPECT_EQ(U32At(bytes, SurfaceCountOffset), PvrCubeFaces);
    const uint32_t dataSize = U32At(bytes, DataSizeOffset);
    // The size field counts one face, not the whole cube: four pixels and one pixel of 4 bytes
    // each, 20 bytes.
    EXPECT_EQ(dataSize, (4u + 1u) * 4u);
    ASSERT_EQ(bytes.size(), PvrHeaderBytes + PvrCubeFaces * dataSize);
    for (uint32_t face = 0; face < PvrCubeFaces; ++face) {
        EXPECT_EQ(bytes[PvrHeaderBytes + face * dataSize], face);
        // The second level starts after the 4 x 4 = 16 bytes of the first. For face 3 the marks
        // lie 60 and 76 bytes after the header, with the values 3 and 103.
        EXPECT_EQ(bytes[PvrHeaderBytes + face * dataSize + 16], face + 100);
    }

    // A cube map with five faces is refused. So is the same texture without the cube setting, once
    // its last surface has a level fewer than the others.
    cube.surfaces.pop_back();
    EXPECT_THROW(BuildPvr(cube), std::invalid_argument);
    cube.cubeMap = false;
    cube.surfaces.back().pop_back();
    EXPECT_THROW(BuildPvr(cube), std::invalid_argument);
}

TEST(PvrWriter, OverridesMakeTheDamagedVariants) {
    PvrTexture texture = Plain(PvrFormat::Rgba8888, 4, 4, 1, Rgba8{});
    const std::vector<uint8_t> sound = BuildPvr(texture);

    texture.overrides.formatCode = 0x14;
    texture.overrides.dataSize = 0xFFFFFFF0u; // 52 + s x size wraps for s >= 1
    texture.overrides.surfaceCount = 6;
    const std::vector<uint8_t> lying = BuildPvr(texture);
    // These overrides change header fields only; the pixel data keeps the length it has without
    // them.
    ASSERT_EQ(lying.size(), sound.size());
    EXPECT_EQ(U32At(lying, FlagsOffset), 0x14u);
    EXPECT_EQ(U32At(lying, DataSizeOffset), 0xFFFFFFF0u);
    EXPECT_EQ(U32At(lying, SurfaceCountOffset), 6u);

    texture.overrides = PvrOverrides{};
    texture.overrides.flags = PvrCubeMapFlag | 0x13;
    texture.overrides.formatCode = 0x36; // replaces the low byte of the given flags
    EXPECT_EQ(U32At(BuildPvr(texture), FlagsOffset), PvrCubeMapFlag | 0x36);

    // Starting again from empty overrides keeps the flags given above out of this case, which cuts
    // the file one byte before the end of the header.
    texture.overrides = PvrOverrides{};
    texture.overrides.truncatedSize = PvrHeaderBytes - 1;
    EXPECT_EQ(BuildPvr(texture).size(), PvrHeaderBytes - 1);

    // A zero width stays 0 in the header; a raw level of it still takes one pixel a row.
    const std::vector<uint8_t> narrow = BuildPvr(Plain(PvrFormat::Luminance8, 0, 4, 1, Rgba8{}));
    EXPECT_EQ(U32At(narrow, 8), 0u);
    EXPECT_EQ(U32At(narrow, DataSizeOffset), 4u);
}
