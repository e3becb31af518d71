/*
 * Builds DDS textures and checks the header fields by offset, the size of each mip level and the
 * colour held in the blocks. Small decoders here read pixel 0 of a block, so that the encoder is
 * judged by what its blocks show and not by its choice of endpoints. Overrides produce damaged
 * headers and cut files whose other bytes must match a sound build.
 */
#include "tools/lib/DdsWriter.h"
#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Byte offsets from the start of the file, the 4-byte magic included.
constexpr size_t PitchOffset = 20;
constexpr size_t MipCountOffset = 28;

// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 | 7
// = 255, and 0 stays 0.
Rgba8 Expand565(uint32_t c) {
    const uint32_t r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    return Rgba8{uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2), 255};
}

// The colour of pixel 0 of a four-colour DXT colour block.
Rgba8 DecodeColourPixel0(const std::vector<uint8_t>& block, size_t offset) {
    // The two endpoints are followed by the indices, pixel 0 in the lowest two bits of the first
    // index byte. Indices 2 and 3 are read as the one-third and two-thirds blends, so the block
    // must not be in DXT1's three-colour form.
    const uint32_t c0 = U16At(block, offset), c1 = U16At(block, offset + 2);
    const Rgba8 e0 = Expand565(c0), e1 = Expand565(c1);
    const uint32_t index = block[offset + 4] & 3;
    auto mix = [&](uint8_t a, uint8_t b) -> uint8_t {
        switch (index) {
        case 0:
            return a;
        case 1:
            return b;
        case 2:
            return uint8_t((2 * a + b) / 3);
        default:
            return uint8_t((a + 2 * b) / 3);
        }
    };
    return Rgba8{mix(e0.r, e1.r), mix(e0.g, e1.g), mix(e0.b, e1.b), 255};
}

// The alpha of pixel 0 of a DXT5 alpha block.
int DecodeInterpolatedAlphaPixel0(const std::vector<uint8_t>& block) {
    // Two endpoints, then 3-bit indices, pixel 0 in the lowest bits.
    const int a0 = block[0], a1 = block[1], index = block[2] & 7;
    if (index == 0) return a0;
    if (index == 1) return a1;
    // The order of the endpoints picks the form. With a0 > a1 there are six blends, index 2 being
    // (6 * a0 + a1) / 7; otherwise four blends, index 2 being (4 * a0 + a1) / 5, and 6 and 7 stand
    // for 0 and 255.
    if (a0 > a1) return ((8 - index) * a0 + (index - 1) * a1) / 7;
    if (index == 6) return 0;
    if (index == 7) return 255;
    return ((6 - index) * a0 + (index - 1) * a1) / 5;
}

// Alpha is not compared; the colour decoder gives 255 whatever the texture holds.
void ExpectNear(Rgba8 actual, Rgba8 expected, int tolerance) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance);
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance);
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance);
}

} // namespace

TEST(DdsWriter, WritesTheHeaderAndEveryLevelOfAChain) {
    DdsTexture texture;
    texture.width = 256;
    texture.height = 128;
    // One colour per level: 256 halves to 1 in eight steps, so the full chain has nine.
    texture.levelColours.assign(9, Rgba8{255, 0, 0, 255});
    const std::vector<uint8_t> bytes = BuildDds(texture);

    EXPECT_EQ(U32At(bytes, 0), 0x20534444u); // "DDS "
    EXPECT_EQ(U32At(bytes, 4), 124u);
    // The flags for caps, height, width and pixel format must be set; the mask lets others be set
    // as well.
    EXPECT_EQ(U32At(bytes, 8) & 0x1007, 0x1007u);
    // Height comes before width in a DDS header.
    EXPECT_EQ(U32At(bytes, 12), 128u);
    EXPECT_EQ(U32At(bytes, 16), 256u);
    // The size of the top level alone: 64 x 32 blocks of 8 bytes.
    EXPECT_EQ(U32At(bytes, PitchOffset), 16384u);
    EXPECT_EQ(U32At(bytes, 24), 0u);
    EXPECT_EQ(U32At(bytes, MipCountOffset), 9u);
    // The format is named by its four-character code, so that flag is set and the one for plain
    // RGB is clear.
    EXPECT_EQ(U32At(bytes, 80) & 0x44, 0x4u);
    EXPECT_EQ(U32At(bytes, 84), 0x31545844u); // "DXT1"
    EXPECT_EQ(U32At(bytes, 108) & 0x1000, 0x1000u);
    EXPECT_EQ(U32At(bytes, 112), 0u);

    // 4 x 2, 2 x 1 and 1 x 1 each take one whole block.
    const uint32_t levels[] = {16384, 4096, 1024, 256, 64, 16, 8, 8, 8};
    size_t total = DdsHeaderBytes;
    uint32_t w = 256, h = 128;
    for (uint32_t expected : levels) {
        EXPECT_EQ(DdsLevelBytes(DxtFormat::Dxt1, w, h), expected) << w << " x " << h;
        total += expected;
        // Halving stops at 1: the height gets there at 2 x 1 and stays while the width goes on.
        w = HalvedLevelSize(w);
        h = HalvedLevelSize(h);
    }
    EXPECT_EQ(bytes.size(), total);
}

TEST(DdsWriter, EncodesEachLevelInItsOwnColourForEveryBlockFormat) {
    struct Case {
        DxtFormat format;
        uint32_t fourCC;
        uint32_t blockBytes;
    };
    const Case cases[] = {{DxtFormat::Dxt1, 0x31545844, 8},
                          {DxtFormat::Dxt3, 0x33545844, 16},
                          {DxtFormat::Dxt5, 0x35545844, 16}};
    // An alpha of 68 is 0x44, which DXT3's four bits hold exactly: 4 * 17 = 68.
    const Rgba8 top{255, 0, 0, 255}, second{0, 0, 255, 68};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourCC);
        DdsTexture texture;
        texture.width = 8;
        texture.height = 8;
        texture.format = c.format;
        texture.levelColours = {top, second};
        const std::vector<uint8_t> bytes = BuildDds(texture);
        EXPECT_EQ(DxtBlockBytes(c.format), c.blockBytes);
        EXPECT_EQ(U32At(bytes, 84), c.fourCC);
        EXPECT_EQ(bytes.size(), DdsHeaderBytes + 5 * c.blockBytes); // 2 x 2 blocks, then 1

        // 0 for DXT1, which has no alpha half; 8 for the others.
        const size_t colourOffset = c.blockBytes - 8; // after the alpha half
        const size_t secondLevel = DdsHeaderBytes + 4 * c.blockBytes;
        // Every block of a level is the same.
        for (size_t block = 1; block < 4; ++block)
            for (size_t i = 0; i < c.blockBytes; ++i)
                EXPECT_EQ(bytes[DdsHeaderBytes + block * c.blockBytes + i],
                          bytes[DdsHeaderBytes + i]);
        // The tolerance allows for rounding to 5 and 6 bits a channel.
        ExpectNear(DecodeColourPixel0(bytes, DdsHeaderBytes + colourOffset), top, 8);
        ExpectNear(DecodeColourPixel0(bytes, secondLevel + colourOffset), second, 8);
        const std::vector<uint8_t> alphaBlock(bytes.begin() + secondLevel, bytes.end());
        if (c.format == DxtFormat::Dxt3) {
            // Two pixels to a byte, each with alpha 4.
            EXPECT_EQ(alphaBlock[0], 0x44);
        } else if (c.format == DxtFormat::Dxt5) {
            // DXT5 may reach 68 by blending its endpoints, hence the margin of 1.
            EXPECT_NEAR(DecodeInterpolatedAlphaPixel0(alphaBlock), 68, 1);
        }
    }
}

TEST(DdsWriter, OverridesMakeTheDamagedVariants) {
    DdsTexture texture;
    texture.width = 16;
    texture.height = 16;
    texture.levelColours.assign(2, Rgba8{});
    const std::vector<uint8_t> sound = BuildDds(texture);

    texture.overrides.mipCount = 0x80000000u;
    texture.overrides.caps2 = 0x200;
    texture.overrides.depth = 4;
    std::vector<uint8_t> lying = BuildDds(texture);
    // The false mip count and depth change no sizes: the levels written are still the two given.
    ASSERT_EQ(lying.size(), sound.size());
    EXPECT_EQ(U32At(lying, MipCountOffset), 0x80000000u);
    EXPECT_EQ(U32At(lying, 24), 4u);
    EXPECT_EQ(U32At(lying, 112), 0x200u);
    // Only the overridden fields change.
    for (size_t offset : {size_t(24), MipCountOffset, size_t(112)})
        for (size_t i = 0; i < 4; ++i) lying[offset + i] = sound[offset + i];
    // With the three fields put back, the whole file must equal the sound one, which shows that
    // nothing else moved.
    EXPECT_EQ(lying, sound);

    texture.overrides = DdsOverrides{};
    // Cuts the file three bytes into the first block.
    texture.overrides.truncatedSize = DdsHeaderBytes + 3;
    EXPECT_EQ(BuildDds(texture).size(), DdsHeaderBytes + 3);
}

TEST(DdsWriter, AZeroWidthIsWrittenAsZeroWithTheDataOfWidthOne) {
    DdsTexture texture;
    texture.width = 0;
    texture.height = 8;
    const std::vector<uint8_t> bytes = BuildDds(texture);
    EXPECT_EQ(U32At(bytes, 16), 0u);
    EXPECT_EQ(U32At(bytes, PitchOffset), 16u); // 1 x 8: two blocks
    EXPECT_EQ(bytes.size(), DdsHeaderBytes + 16);
}
