/*
 * Encodes single colours as ETC1 blocks, once against exact bytes and then by decoding them again.
 */
#include "tools/lib/Etc1Block.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Etc1Block, EncodesRedInTheDifferentialModeWithOneModifier) {
    // Base 31/0/0 (255, 0, 0 expanded), zero deltas, codeword 0 for both halves, and every
    // pixel on index 2 (-2): 253, 0, 0 is the nearest a block gets to red.
    const std::array<uint8_t, Etc1BlockBytes> expected = {0xF8, 0x00, 0x00, 0x02,
                                                          0xFF, 0xFF, 0x00, 0x00};
    // 0xF8 is base 31 with delta 0, and 0x02 sets the differential bit. The index bits, high
    // halves all 1 and low halves all 0, give index 2.
    EXPECT_EQ(SolidEtc1Block(Rgba8{255, 0, 0, 255}), expected);
    EXPECT_EQ(DecodeSolidEtc1Block(expected), (Rgba8{253, 0, 0, 255}));
}

TEST(Etc1Block, SolidBlocksComeNearTheirColour) {
    const Rgba8 colours[] = {{0, 0, 0, 255},       {255, 255, 255, 255}, {0, 255, 0, 255},
                             {128, 128, 128, 255}, {200, 40, 90, 255},   {17, 230, 61, 255}};
    for (const Rgba8& c : colours) {
        const Rgba8 decoded = DecodeSolidEtc1Block(SolidEtc1Block(c));
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        // A 5-bit base lies within about 4 of the colour, and the smallest modifier adds 2.
        EXPECT_LE(std::abs(decoded.r - c.r), 6);
        EXPECT_LE(std::abs(decoded.g - c.g), 6);
        EXPECT_LE(std::abs(decoded.b - c.b), 6);
    }
}
