#include "tools/lib/TgaWriter.h"
#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr size_t ImageTypeOffset = 2;
constexpr size_t WidthOffset = 12;
constexpr size_t HeightOffset = 14;
constexpr size_t BitsOffset = 16;
constexpr size_t DescriptorOffset = 17;

TgaImageDescription TwoRows(uint8_t bits) {
    TgaImageDescription image;
    image.width = 2;
    image.height = 2;
    image.bitsPerTexel = bits;
    image.id = "id";
    // Top row, then bottom row.
    image.texels = {Rgba8{1, 2, 3, 4}, Rgba8{5, 6, 7, 8}, Rgba8{9, 10, 11, 12},
                    Rgba8{13, 14, 15, 16}};
    return image;
}

} // namespace

TEST(TgaWriter, WritesTheHeaderTheIdAndTheRowsBottomFirstAsBlueGreenRed) {
    const std::vector<uint8_t> rgb = BuildTga(TwoRows(24));
    ASSERT_EQ(rgb.size(), TgaHeaderBytes + 2 + 4 * 3);
    EXPECT_EQ(rgb[0], 2);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[ImageTypeOffset], 2);
    EXPECT_EQ(U16At(rgb, WidthOffset), 2u);
    EXPECT_EQ(U16At(rgb, HeightOffset), 2u);
    EXPECT_EQ(rgb[BitsOffset], 24);
    EXPECT_EQ(rgb[DescriptorOffset], 0);
    EXPECT_EQ(rgb[TgaHeaderBytes], 'i');
    const std::vector<uint8_t> bottomFirst = {11, 10, 9, 15, 14, 13, 3, 2, 1, 7, 6, 5};
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + TgaHeaderBytes + 2, rgb.end()), bottomFirst);

    const std::vector<uint8_t> rgba = BuildTga(TwoRows(32));
    ASSERT_EQ(rgba.size(), TgaHeaderBytes + 2 + 4 * 4);
    EXPECT_EQ(rgba[BitsOffset], 32);
    EXPECT_EQ(rgba[DescriptorOffset], 8); // eight alpha bits
    const std::vector<uint8_t> firstTexel = {11, 10, 9, 12};
    EXPECT_EQ(
        std::vector<uint8_t>(rgba.begin() + TgaHeaderBytes + 2, rgba.begin() + TgaHeaderBytes + 6),
        firstTexel);
}

TEST(TgaWriter, OverridesChangeOnlyTheirFields) {
    TgaImageDescription image = TwoRows(24);
    const std::vector<uint8_t> sound = BuildTga(image);
    image.overrides.idLength = 200;
    image.overrides.imageType = 10;
    image.overrides.width = 0;
    std::vector<uint8_t> lying = BuildTga(image);
    ASSERT_EQ(lying.size(), sound.size());
    EXPECT_EQ(lying[0], 200);
    EXPECT_EQ(lying[ImageTypeOffset], 10);
    EXPECT_EQ(U16At(lying, WidthOffset), 0u);
    for (size_t offset : {size_t(0), ImageTypeOffset, WidthOffset, WidthOffset + 1})
        lying[offset] = sound[offset];
    EXPECT_EQ(lying, sound);

    image.overrides = TgaOverrides{};
    image.overrides.truncatedSize = TgaHeaderBytes - 1;
    EXPECT_EQ(BuildTga(image).size(), TgaHeaderBytes - 1);

    image.id.assign(256, 'x');
    EXPECT_THROW(BuildTga(image), std::length_error);
}
