#include "tools/lib/TextureDescription.h"
#include "tools/lib/AtcWriter.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/TgaWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TextureDescription, DescribesTheSameFilesAsTheWriters) {
    const Rgba8 red{255, 0, 0, 255}, halfBlue{0, 0, 255, 128};

    DdsTexture dds;
    dds.width = 16;
    dds.height = 8;
    dds.format = DxtFormat::Dxt5;
    dds.levelColours = {red, halfBlue};
    EXPECT_EQ(CompileTextureDescription(ParseJsonSource(R"({"container": "dds", "format": "DXT5",
        "width": 16, "height": 8, "levels": ["#ff0000", "#0000FF80"]})")),
              BuildDds(dds));

    AtcTexture atc;
    atc.width = 8;
    atc.height = 8;
    atc.format = AtcFormat::RgbaExplicitAlpha;
    atc.levelCount = 3;
    EXPECT_EQ(CompileTextureDescription(ParseJsonSource(R"({"container": "atc",
        "format": "ATC_RGBA_EXPLICIT", "width": 8, "height": 8,
        "levels": ["#000000", "#000000", "#000000"]})")),
              BuildAtc(atc));

    PvrTexture pvr;
    pvr.width = 8;
    pvr.height = 8;
    pvr.format = PvrFormat::Pvrtc4;
    pvr.alpha = true;
    EXPECT_EQ(CompileTextureDescription(ParseJsonSource(R"({"container": "pvr", "format": "PVRTC4",
        "alpha": true, "width": 8, "height": 8, "levels": ["#000000"]})")),
              BuildPvr(pvr));

    PvrTexture cube;
    cube.width = 2;
    cube.height = 2;
    cube.format = PvrFormat::Rgb565;
    cube.cubeMap = true;
    cube.surfaces.assign(PvrCubeFaces, {red});
    cube.surfaces[5] = {halfBlue};
    EXPECT_EQ(CompileTextureDescription(ParseJsonSource(R"({"container": "pvr", "format": "RGB565",
        "width": 2, "height": 2, "faces": [["#FF0000"], ["#FF0000"], ["#FF0000"], ["#FF0000"],
        ["#FF0000"], ["#0000FF80"]]})")),
              BuildPvr(cube));

    TgaImageDescription tga;
    tga.width = 2;
    tga.height = 1;
    tga.bitsPerTexel = 32;
    tga.texels = {red, halfBlue};
    EXPECT_EQ(CompileTextureDescription(ParseJsonSource(R"({"container": "tga", "format": "RGBA",
        "width": 2, "height": 1, "texels": ["#FF0000", "#0000FF80"]})")),
              BuildTga(tga));
}

TEST(TextureDescription, ATgaImageNamesEveryTexel) {
    for (const char* bad : {
             R"({"container": "tga", "format": "RGB", "width": 2, "height": 2,
                 "texels": ["#000000", "#000000", "#000000"]})",
             R"({"container": "tga", "format": "RGB", "width": 0, "height": 2, "texels": []})",
             R"({"container": "tga", "format": "DXT1", "width": 1, "height": 1,
                 "texels": ["#000000"]})"})
        EXPECT_THROW(CompileTextureDescription(ParseJsonSource(bad)), std::runtime_error) << bad;
}

TEST(TextureDescription, ColoursAreSixOrEightHexDigits) {
    EXPECT_EQ(ParseColourText("#12aBcD", "c"), (Rgba8{0x12, 0xAB, 0xCD, 0xFF}));
    EXPECT_EQ(ParseColourText("#01020304", "c"), (Rgba8{1, 2, 3, 4}));
    for (const char* bad : {"", "#", "123456", "#12345", "#1234567", "#12345G", "#+12345"})
        EXPECT_THROW(ParseColourText(bad, "c"), std::runtime_error) << bad;
}
