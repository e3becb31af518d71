/*
 * Builds ATC textures in memory and reads the bytes back field by field: a fixed header, then for
 * each level a byte count followed by its blocks. The overrides falsify chosen header fields,
 * counts or the total size while the rest is built as usual, which gives damaged input with a
 * known defect.
 */
#include "tools/lib/AtcWriter.h"
#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>

TEST(AtcWriter, WritesTheHeaderAndCountedLevels) {
    struct Case {
        AtcFormat format;
        uint32_t blockBytes;
    };
    // The formats differ in block size, so the same four levels take 16 + 8 + 8 + 8 bytes of data
    // in one and twice that in the other.
    for (const Case& c : {Case{AtcFormat::Rgb, 8}, Case{AtcFormat::RgbaExplicitAlpha, 16}}) {
        SCOPED_TRACE(c.blockBytes);
        AtcTexture texture;
        texture.width = 8;
        texture.height = 4;
        texture.format = c.format;
        texture.levelCount = 4;
        const std::vector<uint8_t> bytes = BuildAtc(texture);
        EXPECT_EQ(U16At(bytes, 0), 8u);
        EXPECT_EQ(U16At(bytes, 2), 4u);
        EXPECT_EQ(U16At(bytes, 4), uint16_t(c.format));
        EXPECT_EQ(U16At(bytes, 6), 0u);
        EXPECT_EQ(U32At(bytes, 8), 4u);
        EXPECT_EQ(U32At(bytes, 12), 0u);

        // 8 x 4, 4 x 2, 2 x 1, 1 x 1: two blocks, then one each.
        const uint32_t blocks[] = {2, 1, 1, 1};
        size_t offset = AtcHeaderBytes;
        for (uint32_t count : blocks) {
            // Each level's own count leads to the next level, 4 bytes for the count plus the data.
            EXPECT_EQ(U32At(bytes, offset), count * c.blockBytes) << offset;
            offset += 4 + count * c.blockBytes;
        }
        // The walk must end exactly at the end: no padding and no trailing bytes.
        EXPECT_EQ(bytes.size(), offset);
    }
    EXPECT_EQ(uint16_t(AtcFormat::Rgb), 0x8C92);
    EXPECT_EQ(uint16_t(AtcFormat::RgbaExplicitAlpha), 0x8C93);
}

TEST(AtcWriter, OverridesMakeTheDamagedVariants) {
    AtcTexture texture;
    texture.width = 16;
    texture.height = 16;
    texture.levelCount = 2;
    const std::vector<uint8_t> sound = BuildAtc(texture);
    // 16 x 16 pixels are 16 blocks of 8 bytes, so the first level is its 4-byte count and 128
    // bytes.
    const size_t secondLevel = AtcHeaderBytes + 4 + 128;

    texture.overrides.format = 0x8C94;
    texture.overrides.mipCount = 0x80000000u;
    texture.overrides.levelByteCounts[1] = 0xFFFFFFF0u;
    const std::vector<uint8_t> lying = BuildAtc(texture);
    // The false counts are only written, never used to size the data.
    ASSERT_EQ(lying.size(), sound.size());
    EXPECT_EQ(U16At(lying, 4), 0x8C94u);
    EXPECT_EQ(U32At(lying, 8), 0x80000000u);
    EXPECT_EQ(U32At(lying, AtcHeaderBytes), 128u);
    EXPECT_EQ(U32At(lying, secondLevel), 0xFFFFFFF0u);
    EXPECT_TRUE(
        std::equal(lying.begin() + secondLevel + 4, lying.end(), sound.begin() + secondLevel + 4));

    // Clears the earlier overrides so that truncation acts alone. The cut falls in the middle of
    // the second level's byte count.
    texture.overrides = AtcOverrides{};
    texture.overrides.truncatedSize = secondLevel + 2;
    EXPECT_EQ(BuildAtc(texture).size(), secondLevel + 2);

    // A zero width is written as 0; the data is that of width 1.
    AtcTexture narrow;
    narrow.width = 0;
    narrow.height = 4;
    const std::vector<uint8_t> bytes = BuildAtc(narrow);
    EXPECT_EQ(U16At(bytes, 0), 0u);
    // One block of 8 bytes, as for 1 x 4.
    EXPECT_EQ(U32At(bytes, AtcHeaderBytes), 8u);
}
