/*
 * Tests a single texture object directly, without the manager: loading on the first bind, sampler
 * settings, the records of what each unit has bound, render targets and swapping. Settings are
 * plain fields that reach GL at the next Bind, which sends only what differs from what was sent
 * before. The tests therefore change a field, bind, and then either query GL or count the calls
 * made.
 */
#include "render/effects/Texture.h"

#include "engine/core/MemoryStream.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "tests/support/GlTestBed.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.StartRenderer();
    }
    // A loaded-on-demand DXT1 texture of 16 x 16 with the given number of levels.
    Texture& Make(size_t levels) {
        DdsTexture dds;
        dds.width = dds.height = 16;
        dds.levelColours.assign(levels, Rgba8{0, 255, 0, 255});
        files.push_back(BuildDds(dds));
        // The stream is given a pointer into the stored file bytes. When files grows, its inner
        // vectors are moved and keep their buffers, so earlier pointers stay valid. The texture
        // gets a raw stream pointer, and the fixture stays the owner of both.
        streams.emplace_back(new MemoryStream(files.back().data(), uint32_t(files.back().size()),
                                              PooledString("t.dds")));
        textures.push_back(std::make_unique<Texture>());
        EXPECT_TRUE(textures.back()->SetStream(streams.back().get()));
        return *textures.back();
    }
    static GLint Parameter(GLenum name) {
        // Reads the texture bound to the active unit, so the texture in question must have just
        // been bound there.
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    // Members are destroyed in reverse order: textures first, then their streams and bytes, and
    // the GL context last, while the textures' names can still be deleted. Keep this order.
    GlTestBed gl{16, 16};
    std::vector<std::vector<uint8_t>> files;
    std::vector<std::unique_ptr<MemoryStream>> streams;
    std::vector<std::unique_ptr<Texture>> textures;
};

} // namespace

TEST_F(TextureTest, FiltersFollowTheTable) {
    struct Case {
        size_t levels;
        bool mipmapping;
        int32_t filter;
        GLint min, mag;
    };
    // A mipmap filter is chosen only if the file has several levels and mipmapping is on.
    // Otherwise the minifying filter falls back to the plain one: index 17 gives
    // GL_LINEAR_MIPMAP_NEAREST with three levels, but GL_LINEAR with one.
    const Case cases[] = {
        {3, true, 17, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {3, true, 0, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {3, true, 5, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {3, false, 17, GL_LINEAR, GL_LINEAR},
        {1, true, 17, GL_LINEAR, GL_LINEAR},
        {1, true, 5, GL_LINEAR, GL_LINEAR},
        {1, true, 0, GL_NEAREST, GL_NEAREST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, filter " << c.filter);
        Texture& t = Make(c.levels);
        t.mipmapping = c.mipmapping;
        t.filter = c.filter;
        t.Bind(0);
        EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), c.min);
        EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), c.mag);
    }
}

TEST_F(TextureTest, WrapIndicesMapToRepeatClampAndMirror) {
    const std::pair<int32_t, GLint> cases[] = {{0, GL_REPEAT},
                                               {1, GL_CLAMP_TO_EDGE},
                                               {2, GL_CLAMP_TO_EDGE},
                                               {3, GL_CLAMP_TO_EDGE},
                                               {4, GL_MIRRORED_REPEAT}};
    Texture& t = Make(1);
    for (const auto& [index, mode] : cases) {
        t.wrapS = index;
        t.wrapT = index;
        t.Bind(0);
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), mode) << index;
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), mode) << index;
    }
}

TEST_F(TextureTest, ASecondBindSendsNothing) {
    Texture& t = Make(3);
    t.Bind(0);
    GLApi::ResetCounts();
    t.Bind(0);
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    // A changed setting sends only itself and what it implies.
    t.wrapS = 0;
    t.Bind(0);
    EXPECT_EQ(GLApi::Count(GLApi::kTexParameteri), 1u);
}

TEST_F(TextureTest, ALazyLoadFromAnotherUnitLeavesUnitZerosTexture) {
    Texture& first = Make(1);
    Texture& lazy = Make(1);
    first.Bind(0);
    ASSERT_FALSE(lazy.IsLoaded());
    lazy.Bind(1);
    EXPECT_TRUE(lazy.IsLoaded());
    GLint bound = 0;
    // The binding query answers for the active unit only, so the test switches units itself and
    // afterwards returns to the one the cache has on record.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), first.GetGlName());
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), lazy.GetGlName());
    glActiveTexture(GL_TEXTURE0 + GpuStateCache::applied.activeUnit);
    // The records agree with OpenGL, so binding unit 0's texture again costs nothing.
    GLApi::ResetCounts();
    first.Bind(0);
    EXPECT_EQ(GLApi::Count(GLApi::kBindTexture), 0u);
}

TEST_F(TextureTest, UnloadForgetsTheNameInTheUnitRecords) {
    Texture& t = Make(1);
    t.Bind(0);
    const GLuint name = t.GetGlName();
    t.Unload();
    // GL can reuse the deleted name, and a record still holding it would suppress a bind that is
    // needed.
    EXPECT_NE(GpuStateCache::applied.units[0].texture, name);
    // Unloading again, or a texture never loaded, changes nothing.
    t.Unload();
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_EQ(t.GetMemorySize(), 0u);
}

TEST_F(TextureTest, OnlyTheFirstBindOfAFrameResetsTheViewDistance) {
    Texture& t = Make(1);
    t.lastUsed = 7; // bound in another frame than the present one
    t.Bind(0);
    EXPECT_EQ(t.minViewDist, TextureBase::FrameViewDist);
    // Stands for a distance noted during the frame; a second bind in that frame must not wipe it
    // out.
    t.minViewDist = 5.0f;
    t.Bind(0);
    EXPECT_EQ(t.minViewDist, 5.0f);
}

TEST_F(TextureTest, RenderTexturesRecordTheirFormatsBytes) {
    // The surface has 8 x 8 = 64 pixels. 888 is counted with 4 bytes per pixel, not 3, and the
    // last two formats record 0 bytes although creation still succeeds.
    const std::pair<const char*, uint32_t> cases[] = {
        {"8888", 4 * 64}, {"4444", 2 * 64}, {"888", 4 * 64}, {"565", 2 * 64}, {"16", 0}, {"x", 0}};
    for (const auto& [format, bytes] : cases) {
        Texture t;
        EXPECT_NE(t.CreateRenderTexture(PooledString("rt"), format, {8, 8}), 0u);
        EXPECT_EQ(t.GetMemorySize(), bytes) << format;
        EXPECT_TRUE(t.IsLoaded());
        EXPECT_FALSE(t.HasSource());
        EXPECT_FALSE(t.mipmapping);
    }
    Texture depth;
    EXPECT_NE(depth.CreateDepthTexture(PooledString("d"), "T8888", {8, 8}), 0u);
    EXPECT_EQ(depth.GetMemorySize(), 4u * 64u);
    EXPECT_EQ(depth.filter, TextureBase::FilterNearest);
}

TEST_F(TextureTest, SwappingMovesTheDataAndLeavesTheUseStatistics) {
    Texture& loaded = Make(3);
    Texture& empty = Make(1);
    ASSERT_GT(loaded.Load(), 0);
    loaded.SetName(PooledString("loaded"));
    empty.SetName(PooledString("empty"));
    loaded.useCount = 2;
    loaded.lastUsed = 5;
    empty.useCount = 7;
    empty.lastUsed = 9;
    const GLuint name = loaded.GetGlName();
    const uint32_t bytes = loaded.GetMemorySize();

    // GL name, size, mips and resource name change places, but useCount and lastUsed stay, as they
    // describe the users of each object and not its data. That lets holders keep their pointer
    // while the contents change.
    empty.SwapContents(&loaded);
    EXPECT_EQ(empty.GetGlName(), name);
    EXPECT_EQ(empty.GetMemorySize(), bytes);
    EXPECT_TRUE(empty.IsLoaded());
    EXPECT_TRUE(empty.HasMips());
    EXPECT_STREQ(empty.GetName().c_str(), "loaded");
    EXPECT_EQ(loaded.GetGlName(), 0u);
    EXPECT_FALSE(loaded.IsLoaded());
    EXPECT_EQ(empty.useCount, 7);
    EXPECT_EQ(empty.lastUsed, 9u);
    EXPECT_EQ(loaded.useCount, 2);
    empty.SwapContents(nullptr); // nothing
    EXPECT_EQ(empty.GetGlName(), name);
}
