#include "world/AmbientMapTexture.h"

#include "engine/core/FileSystem.h"
#include "platform/AndroidLog.h"
#include "render/driver/DeviceProfile.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"
#include "tests/support/TempDir.h"
#include "tools/lib/TgaWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float ByteToUnit = 0.003922f;
const Vec3 White{1.0f, 1.0f, 1.0f};

// A 2x2 image whose texels differ in red: top left 10, top right 20, bottom left 30, bottom
// right 40.
TgaImageDescription Quadrants(uint8_t bits = 24) {
    TgaImageDescription image;
    image.width = image.height = 2;
    image.bitsPerTexel = bits;
    image.texels = {Rgba8{10, 1, 2, 3}, Rgba8{20, 1, 2, 3}, Rgba8{30, 1, 2, 3}, Rgba8{40, 1, 2, 3}};
    return image;
}

// A 1x1 image whose red byte tells which file was read.
TgaImageDescription Marked(uint8_t red) {
    TgaImageDescription image;
    image.texels = {Rgba8{red, 0, 0, 255}};
    return image;
}

uint8_t RedByteOf(const Vec3& colour) {
    return uint8_t(std::lround(colour.x / ByteToUnit));
}

class AmbientMapTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::DestroyInstance();
        ASSERT_NE(FileSystem::GetInstance()->MountDirectory(PooledString(folder.Path().c_str()),
                                                            PooledString("*")),
                  nullptr);
        AndroidLogClearCapture();
    }
    void TearDown() override {
        AmbientMapTexture::SetProfileForTesting(AmbientMapTexture::DeviceProfile);
        FileSystem::DestroyInstance();
    }
    void Write(const std::string& name, const TgaImageDescription& image) {
        const std::vector<uint8_t> bytes = BuildTga(image);
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
        FileSystem::GetInstance()->RescanAll();
    }
    void Load(const char* name, AmbientMapAxes offset = {}, AmbientMapAxes scale = {1, 1}) {
        map.Load(PooledString(name), offset, scale);
    }

    TempDir folder;
    AmbientMapTexture map;
};

struct Lookup {
    float x;
    float y;
    uint8_t red; // 0: white
};

TEST_F(AmbientMapTextureTest, LooksUpTheTexelUnderAPositionWithTopRowsFirst) {
    Write("map.tga", Quadrants());
    Load("map.tga");
    ASSERT_TRUE(map.HasTexels());
    EXPECT_EQ(map.GetBytesPerTexel(), 3);
    const Lookup lookups[] = {
        {0.25f, 0.75f, 10}, {0.75f, 0.75f, 20}, {0.25f, 0.25f, 30},
        {0.75f, 0.25f, 40}, {1.0f, 1.0f, 20}, // u = 1, v = 0: the top-right texel
        {0.0f, 0.0f, 30},                     // u = 0, v = 1: limited to the bottom row
        {-0.01f, 0.5f, 0},  {1.01f, 0.5f, 0},   {0.5f, -0.01f, 0},
        {0.5f, 1.01f, 0},   {NAN, 0.5f, 0},     {0.5f, INFINITY, 0},
    };
    for (const Lookup& lookup : lookups) {
        const Vec3 colour = map.GetColorAt(Vec3{lookup.x, lookup.y, 7.0f});
        if (lookup.red == 0) {
            EXPECT_EQ(colour.x, 1.0f) << lookup.x << ", " << lookup.y;
            EXPECT_EQ(colour.y, 1.0f);
            EXPECT_EQ(colour.z, 1.0f);
        } else {
            EXPECT_EQ(RedByteOf(colour), lookup.red) << lookup.x << ", " << lookup.y;
        }
    }
}

TEST_F(AmbientMapTextureTest, OffsetIsAddedBeforeScaling) {
    Write("map.tga", Quadrants());
    Load("map.tga", {10.0f, 20.0f}, {0.5f, 0.25f});
    // u = (-8.5 + 10) * 0.5 = 0.75, v = 1 - (-18 + 20) * 0.25 = 0.5: the bottom-right texel.
    EXPECT_EQ(RedByteOf(map.GetColorAt(Vec3{-8.5f, -18.0f, 0.0f})), 40);
    EXPECT_EQ(map.GetColorAt(Vec3{0.0f, 0.0f, 0.0f}).x, 1.0f);
}

TEST_F(AmbientMapTextureTest, TexelBytesAreBlueGreenRedScaledByTheSinglePrecisionConstant) {
    for (const uint8_t bits : {24, 32}) {
        TgaImageDescription image;
        image.width = 2;
        image.bitsPerTexel = bits;
        image.texels = {Rgba8{0x30, 0x20, 0x10, 0x7f}, Rgba8{1, 2, 3, 4}};
        Write("bytes.tga", image);
        AmbientMapTexture loaded;
        loaded.Load(PooledString("bytes.tga"), {}, {1, 1});
        EXPECT_EQ(loaded.GetBytesPerTexel(), bits / 8);
        const Vec3 colour = loaded.GetColorAt(Vec3{0.25f, 0.5f, 0.0f});
        EXPECT_EQ(colour.x, 48 * ByteToUnit) << int(bits);
        EXPECT_EQ(colour.y, 32 * ByteToUnit);
        EXPECT_EQ(colour.z, 16 * ByteToUnit);
        EXPECT_NEAR(colour.x, 0.188256f, 1e-6f);
        // The second texel starts bytesPerTexel on: the alpha byte is skipped, not read.
        const Vec3 second = loaded.GetColorAt(Vec3{0.75f, 0.5f, 0.0f});
        EXPECT_EQ(second.x, 1 * ByteToUnit) << int(bits);
        EXPECT_EQ(second.z, 3 * ByteToUnit);
    }
}

TEST_F(AmbientMapTextureTest, IdFieldIsSkippedAndTheOriginBitIsNotRead) {
    TgaImageDescription image = Quadrants(32);
    image.id = "made by the level tools";
    image.overrides.descriptor = 0x28; // top-left origin: still read bottom row first
    Write("id.tga", image);
    Load("id.tga");
    ASSERT_TRUE(map.HasTexels());
    EXPECT_EQ(RedByteOf(map.GetColorAt(Vec3{0.25f, 0.75f, 0.0f})), 10);
    EXPECT_EQ(RedByteOf(map.GetColorAt(Vec3{0.75f, 0.25f, 0.0f})), 40);
}

struct VariantCase {
    int32_t profile;
    const char* name;
    bool variantPresent;
    uint8_t expectedRed; // 1: the name itself, 2: its "_ipad" variant, 0: none
};

TEST_F(AmbientMapTextureTest, DeviceVariantIsTriedFirstOnProfilesZeroThreeFourAndFive) {
    // Resource files are stored in lower case; names match them in any letter case.
    Write("map.tga", Marked(1));
    Write("map_ipad.tga", Marked(2));
    Write("only.tga", Marked(1));
    Write("twice.tga.tga", Marked(1));
    Write("twice_ipad.tga.tga", Marked(2));
    Write("tga", Marked(1));
    Write("_ipad.tga", Marked(2));
    const VariantCase cases[] = {
        {0, "map.TGA", true, 2},       {3, "map.TGA", true, 2}, {4, "map.TGA", true, 2},
        {5, "map.TGA", true, 2},       {2, "map.TGA", true, 1}, {1, "map.TGA", true, 1},
        {6, "map.TGA", true, 1},       {7, "map.TGA", true, 1}, {3, "only.tga", false, 1},
        {0, "twice.tga.tga", true, 2}, {0, "tga", false, 1},    {0, ".tga", true, 2},
        {0, "missing.tga", false, 0},
    };
    for (const VariantCase& c : cases) {
        AmbientMapTexture::SetProfileForTesting(c.profile);
        AmbientMapTexture loaded;
        loaded.Load(PooledString(c.name), {}, {1, 1});
        const Vec3 colour = loaded.GetColorAt(Vec3{0.5f, 0.5f, 0.0f});
        EXPECT_EQ(loaded.HasTexels() ? RedByteOf(colour) : 0, c.expectedRed)
            << "profile " << c.profile << ", " << c.name;
    }
}

TEST_F(AmbientMapTextureTest, TheDeviceProfileIsZeroSoTheVariantComesFirst) {
    ASSERT_EQ(GetDeviceProfileId(), 0);
    Write("map.tga", Marked(1));
    Write("map_ipad.tga", Marked(2));
    Load("map.tga");
    EXPECT_EQ(RedByteOf(map.GetColorAt(Vec3{0.5f, 0.5f, 0.0f})), 2);
}

TEST_F(AmbientMapTextureTest, NamesAndVariantsGoThroughTheFileSystemNameCheck) {
    Write("map.tga", Marked(1));
    Write("map_ipad.tga", Marked(2));
    for (const char* name : {"../map.tga", "sub/../map.tga", "/map.tga"}) {
        AmbientMapTexture loaded;
        loaded.Load(PooledString(name), {}, {1, 1});
        EXPECT_FALSE(loaded.HasTexels()) << name;
    }
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused resource name ../map_ipad.tga"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused resource name ../map.tga"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused resource name /map_ipad.tga"));
}

TEST_F(AmbientMapTextureTest, MissingFileKeepsWhatWasThereAndAnswersWhiteWithout) {
    Load("missing.tga");
    EXPECT_FALSE(map.HasTexels());
    const Vec3 without = map.GetColorAt(Vec3{0.5f, 0.5f, 0.0f});
    EXPECT_EQ(without.x, White.x);
    EXPECT_EQ(without.y, White.y);
    EXPECT_EQ(without.z, White.z);

    Write("map.tga", Marked(9));
    Load("map.tga");
    Load("missing.tga");
    EXPECT_EQ(RedByteOf(map.GetColorAt(Vec3{0.5f, 0.5f, 0.0f})), 9);
}

struct LyingFile {
    const char* what;
    TgaImageDescription image;
    const char* logged;
};

// The quadrant image with some header fields overridden.
template <typename Change>
TgaImageDescription With(Change change) {
    TgaImageDescription image = Quadrants();
    change(image.overrides);
    return image;
}

TEST_F(AmbientMapTextureTest, LyingFilesGiveNoTexelsWithALogLine) {
    const LyingFile files[] = {
        {"empty", With([](TgaOverrides& o) { o.truncatedSize = 0; }), "ends early"},
        {"short header", With([](TgaOverrides& o) { o.truncatedSize = 10; }), "ends early"},
        {"truncated texels", With([](TgaOverrides& o) { o.truncatedSize = TgaHeaderBytes + 5; }),
         "ends early"},
        {"id beyond the file", With([](TgaOverrides& o) { o.idLength = 200; }), "ends early"},
        {"huge sizes", With([](TgaOverrides& o) {
             o.width = 65535;
             o.height = 65535;
             o.bitsPerTexel = 32;
         }),
         "ends early"},
        {"colour-mapped", With([](TgaOverrides& o) {
             o.colourMapType = 1;
             o.imageType = 1;
         }),
         "colour-mapped"},
        {"colour map type only", With([](TgaOverrides& o) { o.colourMapType = 1; }),
         "colour-mapped"},
        {"run-length", With([](TgaOverrides& o) { o.imageType = 10; }), "run-length"},
        {"run-length colour-mapped", With([](TgaOverrides& o) { o.imageType = 9; }),
         "colour-mapped"},
        {"16 bits", With([](TgaOverrides& o) { o.bitsPerTexel = 16; }), "16 bits per texel"},
        {"zero width", With([](TgaOverrides& o) { o.width = 0; }), "no texels"},
        {"zero height", With([](TgaOverrides& o) { o.height = 0; }), "no texels"},
    };
    for (const LyingFile& file : files) {
        AndroidLogClearCapture();
        Write("lying.tga", file.image);
        AmbientMapTexture loaded;
        loaded.Load(PooledString("lying.tga"), {}, {1, 1});
        EXPECT_FALSE(loaded.HasTexels()) << file.what;
        EXPECT_EQ(loaded.GetColorAt(Vec3{0.5f, 0.5f, 0.0f}).x, 1.0f) << file.what;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "ambient map lying.tga")) << file.what;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", file.logged)) << file.what;
    }
}

TEST_F(AmbientMapTextureTest, BadFileReplacesLoadedTexels) {
    Write("map.tga", Marked(9));
    Load("map.tga");
    Write("bad.tga", With([](TgaOverrides& o) { o.imageType = 10; }));
    Load("bad.tga");
    EXPECT_FALSE(map.HasTexels());
}

TEST(AmbientMapTextureUnload, DropsTexelsAndResetsTheColourCorrection) {
    GlTestBed gl(4, 4);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    MountedSystem engine;
    GLES2Renderer* renderer = engine.Start("Ambient");
    ASSERT_NE(renderer, nullptr);
    engine.Write("map.tga", BuildTga(Marked(9)));
    {
        AmbientMapTexture map;
        map.Load(PooledString("map.tga"), {}, {1, 1});
        ASSERT_TRUE(map.HasTexels());
        renderer->SetColorCorrection({0.5f, 0.6f, 0.7f}, {0.1f, 0.2f, 0.3f});
        map.Unload();
        EXPECT_FALSE(map.HasTexels());
        EXPECT_EQ(map.GetColorAt(Vec3{0.5f, 0.5f, 0.0f}).x, 1.0f);
        EXPECT_EQ(renderer->lumiCorrection.x, 1.0f);
        EXPECT_EQ(renderer->lumiCorrection.z, 1.0f);
        EXPECT_EQ(renderer->gammaCorrection.x, 0.0f);
        EXPECT_EQ(renderer->gammaCorrection.z, 0.0f);
        renderer->SetColorCorrection({0.5f, 0.6f, 0.7f}, {0.1f, 0.2f, 0.3f});
    }
    // The destructor unloads too.
    EXPECT_EQ(renderer->lumiCorrection.y, 1.0f);
    EXPECT_EQ(renderer->gammaCorrection.y, 0.0f);
}

} // namespace
