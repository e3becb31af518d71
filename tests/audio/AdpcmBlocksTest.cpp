// The shared ADPCM block decoders on hand-made blocks.
#include "audio/AdpcmBlocks.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AdpcmBlocks, PartialImaPassDecodesMissingBytesAsZeros) {
    // Mono header (predictor 1000, index 20), then one whole pass of 4 bytes.
    const std::vector<uint8_t> whole = {0xE8, 0x03, 20, 0, 0x37, 0xA2, 0x00, 0x00};
    const std::vector<uint8_t> partial(whole.begin(), whole.begin() + 6);
    int16_t fromWhole[16] = {};
    int16_t fromPartial[16];
    std::fill(std::begin(fromPartial), std::end(fromPartial), int16_t(0x5555));
    ImaChannelState a[1], b[1];
    EXPECT_EQ(DecodeImaBlock(whole.data(), whole.size(), 1, a, fromWhole, 16), 9);
    EXPECT_EQ(DecodeImaBlock(partial.data(), partial.size(), 1, b, fromPartial, 16), 5);
    EXPECT_EQ(std::vector<int16_t>(fromWhole, fromWhole + 5),
              std::vector<int16_t>(fromPartial, fromPartial + 5));
    EXPECT_EQ(fromPartial[5], 0x5555); // nothing past the counted frames
    EXPECT_EQ(fromWhole[0], 1000);
    // Nibble 7 at index 20 (step 50): 50/8 + 50 + 25 + 12 = 93.
    EXPECT_EQ(fromWhole[1], 1000 + 93);
    EXPECT_EQ(DecodeImaBlock(whole.data(), 3, 1, a, fromWhole, 16), 0);
}

TEST(AdpcmBlocks, MsAdpcmHeaderOrderAndPrediction) {
    const MsAdpcmCoefficients pairs[] = {{256, 0}, {512, -256}};
    // Mono: predictor 1, delta 16, sample1 100, sample2 90, then nibbles 1 and -1.
    const std::vector<uint8_t> block = {1, 16, 0, 100, 0, 90, 0, 0x1F};
    int16_t out[8] = {};
    ASSERT_EQ(DecodeMsAdpcmBlock(block.data(), block.size(), 1, pairs, 2, out, 8), 4);
    EXPECT_EQ(out[0], 90);
    EXPECT_EQ(out[1], 100);
    // (100*512 - 90*256) >> 8 = 110, + 1 * 16.
    EXPECT_EQ(out[2], 126);
    // delta = max(230*16 >> 8, 16) = 16; (126*512 - 100*256) >> 8 = 152, - 16.
    EXPECT_EQ(out[3], 136);
    // A predictor index not below the pair count yields nothing.
    EXPECT_EQ(DecodeMsAdpcmBlock(block.data(), block.size(), 1, pairs, 1, out, 8), 0);
    EXPECT_EQ(DecodeMsAdpcmBlock(block.data(), 6, 1, pairs, 2, out, 8), 0);
    EXPECT_EQ(DecodeMsAdpcmBlock(block.data(), block.size(), 3, pairs, 2, out, 8), 0);
}
