/*
 * Builds DDS, ATC and PVR files in memory, some with false headers, and checks how Texture reads
 * and uploads them. Work goes in two steps: SetStream reads the header and gives the reported
 * size, and Load then reads the levels and hands them to OpenGL. Load answers with a positive
 * value on success, 0 when the driver does not take the upload and -1 when the file itself is
 * refused. Tests count the upload calls and read the captured log, so counts are reset just before
 * the load they measure.
 */
#include "render/effects/Texture.h"

#include "engine/core/MemoryStream.h"
#include "platform/AndroidLog.h"
#include "render/driver/GLApi.h"
#include "tests/support/GlTestBed.h"
#include "tools/lib/AtcWriter.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/PvrWriter.h"

#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const Rgba8 Red{255, 0, 0, 255};

// A texture over an in-memory file; the stream lives as long as the texture.
struct FileTexture {
    explicit FileTexture(const std::vector<uint8_t>& bytes, int32_t lod = 0)
        : stream(new MemoryStream(bytes.data(), uint32_t(bytes.size()), PooledString("test.tex"))) {
        texture.InitLod(lod);
    }
    bool SetStream() { return texture.SetStream(stream.get()); }
    // Declared before the texture, so it is destroyed after it. The texture gets only a plain
    // pointer in SetStream, and the other order would leave that pointer dangling while the
    // texture is torn down.
    std::unique_ptr<MemoryStream> stream;
    Texture texture;
};

// Searches the captured lines for a part of the text, whatever their tag.
bool LogHas(const char* text) {
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

class TextureContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.StartRenderer();
        // Clears what starting the renderer may have logged, so a test sees only lines from its
        // own work.
        AndroidLogClearCapture();
    }
    GlTestBed gl{16, 16};
};

// Fills each level with red. The sizes are passed on unchecked, so tests can ask for odd ones such
// as width 0.
DdsTexture Dxt1(uint32_t width, uint32_t height, size_t levels) {
    DdsTexture dds;
    dds.width = width;
    dds.height = height;
    dds.levelColours.assign(levels, Red);
    return dds;
}

} // namespace

TEST_F(TextureContainerTest, DdsLevelsAreSizedByBlocksAndLodOnlyChangesTheReportedSize) {
    // With lod 2 the reported size is 256 / 4 = 64 by 128 / 4 = 32. The nine levels are still all
    // uploaded, and GetInitialSize keeps the size from the file.
    FileTexture file(BuildDds(Dxt1(256, 128, 9)), 2);
    ASSERT_TRUE(file.SetStream());
    EXPECT_TRUE(file.texture.HasSource());
    EXPECT_TRUE(file.texture.HasMips());
    EXPECT_EQ(file.texture.GetSize().width, 64u);
    EXPECT_EQ(file.texture.GetSize().height, 32u);
    GLApi::ResetCounts();
    EXPECT_GT(file.texture.Load(), 0);
    EXPECT_EQ(GLApi::Count(GLApi::kCompressedTexImage2D), 9u);
    // 16384 + 4096 + 1024 + 256 + 64 + 16 and three single blocks.
    EXPECT_EQ(file.texture.GetMemorySize(), 21864u);
    EXPECT_EQ(file.texture.GetInitialSize().width, 256u);
    EXPECT_EQ(file.texture.GetSize().width, 64u);
    // The total is shared by all textures, so the test looks at the change and not at the value
    // itself.
    const uint64_t before = Texture::TotalMemory();
    file.texture.Unload();
    EXPECT_EQ(Texture::TotalMemory(), before - 21864u);
    EXPECT_FALSE(file.texture.IsLoaded());
    // Unload gives up the uploaded texture but not the stream.
    EXPECT_TRUE(file.texture.HasSource());
}

TEST_F(TextureContainerTest, OneLevelIsNoMipChain) {
    FileTexture file(BuildDds(Dxt1(4, 4, 1)));
    ASSERT_TRUE(file.SetStream());
    EXPECT_FALSE(file.texture.HasMips());
}

TEST_F(TextureContainerTest, WidthZeroReadsAsOneInDdsAndAtcButNotInPvr) {
    FileTexture dds(BuildDds(Dxt1(0, 4, 1)));
    ASSERT_TRUE(dds.SetStream());
    EXPECT_EQ(dds.texture.GetInitialSize().width, 1u);
    AtcTexture atc;
    atc.width = 0;
    FileTexture atcFile(BuildAtc(atc));
    ASSERT_TRUE(atcFile.SetStream());
    EXPECT_EQ(atcFile.texture.GetInitialSize().width, 1u);
    PvrTexture pvr;
    pvr.width = 0;
    FileTexture pvrFile(BuildPvr(pvr));
    ASSERT_TRUE(pvrFile.SetStream());
    // The width 0 is reported as it stands in the file, where the other two formats raise it to 1.
    EXPECT_EQ(pvrFile.texture.GetInitialSize().width, 0u);
}

// This format is already refused by SetStream, so there is no source and Load has nothing to read.
// The refused PVR format further down gets through SetStream and fails only in Load.
TEST_F(TextureContainerTest, AnUnknownAtcFormatIsTriedAsPvrAndRefused) {
    AtcTexture atc;
    atc.overrides.format = 0x8C94;
    FileTexture file(BuildAtc(atc));
    EXPECT_FALSE(file.SetStream());
    EXPECT_FALSE(file.texture.HasSource());
    EXPECT_EQ(file.texture.Load(), -1);
}

TEST_F(TextureContainerTest, AtcTakesTheUploadFailurePathWhereTheDriverLacksIt) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The string can be null when there is no usable context, so it is tested before the search.
    if (extensions && strstr(extensions, "GL_AMD_compressed_ATC_texture"))
        GTEST_SKIP() << "this driver decodes ATC";
    AtcTexture atc;
    atc.levelCount = 3;
    FileTexture file(BuildAtc(atc));
    // The name is set so that the log line about the failed upload can be recognised by it below.
    file.texture.SetName(PooledString("rock.atc"));
    ASSERT_TRUE(file.SetStream());
    // A failed upload gives 0, not -1, and the texture then counts as loaded with a size of 0 x 0.
    // IsLoaded alone does not tell that there is a picture.
    EXPECT_EQ(file.texture.Load(), 0);
    EXPECT_TRUE(file.texture.IsLoaded());
    EXPECT_EQ(file.texture.GetSize().width, 0u);
    EXPECT_EQ(file.texture.GetSize().height, 0u);
    EXPECT_TRUE(LogHas("rock.atc"));
}

TEST_F(TextureContainerTest, PvrtcLevelsHaveAtLeastTwoBlocksEachWay) {
    // Four levels of 32 bytes: the file holds exactly them, and one byte less is refused.
    PvrTexture pvr;
    pvr.width = pvr.height = 8;
    pvr.format = PvrFormat::Pvrtc4;
    pvr.surfaces = {{Red, Red, Red, Red}};
    std::vector<uint8_t> bytes = BuildPvr(pvr);
    // The levels are 8, 4, 2 and 1 pixels wide. A 4-bit block of 4 x 4 pixels has 8 bytes, and at
    // least 2 x 2 blocks make 32 bytes for each level, even for the 1 x 1 one.
    ASSERT_EQ(bytes.size(), PvrHeaderBytes + 4 * 32);
    FileTexture whole(bytes);
    ASSERT_TRUE(whole.SetStream());
    // Compared with -1 and not with 0, because a driver without PVRTC answers 0 although the file
    // was read correctly.
    EXPECT_NE(whole.texture.Load(), -1);
    bytes.pop_back();
    FileTexture short1(bytes);
    // The header is whole, so SetStream still accepts the file; the lost byte shows only when Load
    // reaches the last level.
    ASSERT_TRUE(short1.SetStream());
    EXPECT_EQ(short1.texture.Load(), -1);
}

TEST_F(TextureContainerTest, PvrFormat0x14IsRefused) {
    PvrTexture pvr;
    pvr.overrides.formatCode = 0x14;
    FileTexture file(BuildPvr(pvr));
    ASSERT_TRUE(file.SetStream());
    EXPECT_EQ(file.texture.Load(), -1);
    EXPECT_FALSE(file.texture.IsLoaded());
}

TEST_F(TextureContainerTest, APvrCubeMapUploadsEachFaceAndBindsAsACube) {
    PvrTexture pvr;
    pvr.cubeMap = true;
    pvr.surfaces.assign(PvrCubeFaces, {Red});
    FileTexture file(BuildPvr(pvr));
    ASSERT_TRUE(file.SetStream());
    EXPECT_TRUE(file.texture.IsCube());
    GLApi::ResetCounts();
    EXPECT_GT(file.texture.Load(), 0);
    // Six faces with one level each make six uploads.
    EXPECT_EQ(GLApi::Count(GLApi::kTexImage2D), 6u);
    file.texture.Bind(0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(GLuint(bound), file.texture.GetGlName());
}

// Each file has a header good enough for SetStream but claims something its data or the driver
// cannot meet. Load must find that out before the first upload call, so that no level is left half
// loaded and OpenGL never reads past the buffer.
TEST_F(TextureContainerTest, LyingFilesFailBeforeAnyUpload) {
    DdsTexture hugeChain = Dxt1(4, 4, 1);
    hugeChain.overrides.mipCount = 0x80000000u;
    DdsTexture truncated = Dxt1(64, 64, 7);
    // The first level alone needs 16 * 16 * 8 = 2048 bytes, far more than the 200 that are left.
    truncated.overrides.truncatedSize = 200;
    AtcTexture atcPastEnd;
    atcPastEnd.overrides.levelByteCounts[0] = 0xFFFFFFF0u;
    PvrTexture wrapping;
    wrapping.cubeMap = true;
    wrapping.surfaces.assign(PvrCubeFaces, {Red});
    // Added in 32 bits, 0xFFFFFFF0 acts like minus 16, so the offset of a later face could seem to
    // lie inside the file.
    wrapping.overrides.dataSize = 0xFFFFFFF0u;
    PvrTexture lowBitCount;
    lowBitCount.width = lowBitCount.height = 64;
    // The level fits the file by the stated bit count, but the raw upload would read 16 KB.
    lowBitCount.overrides.bitCount = 1;
    // One bit per pixel makes 64 * 64 / 8 = 512 bytes, and the file holds just that much after its
    // header.
    lowBitCount.overrides.truncatedSize = PvrHeaderBytes + 64 * 64 / 8;
    // Levels of no bytes that claim a size beyond the driver's limit.
    PvrTexture oversized;
    oversized.format = PvrFormat::Etc1;
    // Width times height is 2756 * 2^32, which comes out as 0 in 32-bit arithmetic. A check on the
    // product alone would see an empty level, so the sides have to be checked too.
    oversized.overrides.width = 0x34000000u;
    oversized.overrides.height = 13568;
    oversized.overrides.bitCount = 0;
    const std::vector<std::vector<uint8_t>> files = {BuildDds(hugeChain),   BuildDds(truncated),
                                                     BuildAtc(atcPastEnd),  BuildPvr(wrapping),
                                                     BuildPvr(lowBitCount), BuildPvr(oversized)};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        AndroidLogClearCapture();
        FileTexture file(files[i]);
        ASSERT_TRUE(file.SetStream());
        GLApi::ResetCounts();
        EXPECT_EQ(file.texture.Load(), -1);
        // Both upload calls are added up, since the files mix compressed and raw formats.
        EXPECT_EQ(GLApi::Count(GLApi::kCompressedTexImage2D) + GLApi::Count(GLApi::kTexImage2D),
                  0u);
        EXPECT_FALSE(AndroidLogCapture().empty());
    }
}

TEST_F(TextureContainerTest, EveryPvrPixelFormatLoadsWithItsPixelSizeAndAlpha) {
    // An 8 x 8 file with two levels of each format. Raw levels count bytes per pixel x pixels in
    // memory, compressed ones their size in the file; PVRTC has alpha only by its flag.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Decides whether the ETC1 row can expect a memory size; without the extension the row checks
    // only the alpha.
    const bool etc1 = extensions && strstr(extensions, "GL_OES_compressed_ETC1_RGB8_texture");
    const struct {
        PvrFormat format;
        bool alphaFlag;
        uint32_t memory; // 0: the driver may lack the format, so only the alpha is checked
        bool alpha;
    } cases[] = {
        {PvrFormat::Rgba5551Legacy, false, 2 * (64 + 16), true},
        {PvrFormat::Rgba4444, false, 2 * (64 + 16), true},
        {PvrFormat::Rgba5551, false, 2 * (64 + 16), true},
        {PvrFormat::Rgba8888, false, 4 * (64 + 16), true},
        {PvrFormat::Rgb565, false, 2 * (64 + 16), false},
        {PvrFormat::Rgb888, false, 3 * (64 + 16), false},
        {PvrFormat::Luminance8, false, 64 + 16, false},
        {PvrFormat::LuminanceAlpha88, false, 2 * (64 + 16), true},
        // ETC1 levels are at least 4 x 4 pixels of 4 bits: 32 bytes, then one 8-byte block.
        {PvrFormat::Etc1, false, etc1 ? 32u + 8u : 0u, false},
        {PvrFormat::Pvrtc2Legacy, false, 0, false},
        {PvrFormat::Pvrtc2, true, 0, true},
        {PvrFormat::Pvrtc4Legacy, true, 0, true},
        {PvrFormat::Pvrtc4, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        PvrTexture pvr;
        pvr.width = pvr.height = 8;
        pvr.format = c.format;
        pvr.alpha = c.alphaFlag;
        // One surface with two levels, 8 x 8 and 4 x 4, hence the 64 + 16 pixels in the table. A
        // 16-bit format takes 2 * 80 = 160 bytes.
        pvr.surfaces = {{Red, Red}};
        FileTexture file(BuildPvr(pvr));
        ASSERT_TRUE(file.SetStream());
        const int32_t name = file.texture.Load();
        EXPECT_NE(name, -1);
        EXPECT_EQ(file.texture.HasAlpha(), c.alpha);
        // The driver may have refused the upload for these rows, so neither a positive name nor a
        // size can be expected.
        if (c.memory == 0) continue;
        EXPECT_GT(name, 0);
        EXPECT_EQ(file.texture.GetMemorySize(), c.memory);
        EXPECT_EQ(file.texture.GetSize().width, 8u);
    }
}
