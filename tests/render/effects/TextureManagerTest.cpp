/*
 * Runs the shared texture manager against small DDS and PVR files written through the test engine.
 * A file is normally written before its name is asked for, because a name that failed once stays
 * failed. The manager keeps the textures, and the tests steer removal and unloading through
 * useCount and the frame of the last bind. With deferred upload on, a fetched texture has a source
 * but no GL data until a bind loads it; a bind also brings unloaded textures back, even after the
 * GL context was replaced.
 */
#include "render/effects/TextureManager.h"

#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/Texture.h"
#include "tests/support/TextureTestBed.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/PvrWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const Rgba8 Red{255, 0, 0, 255};
const Rgba8 Teal{0, 128, 128, 255};

std::vector<uint8_t> RedDds() {
    DdsTexture dds;
    dds.width = dds.height = 8;
    // Four levels are the whole chain of an 8 x 8 texture (8, 4, 2, 1), so tests can ask for
    // levels 0 to 3.
    dds.levelColours = {Red, Red, Red, Red};
    return BuildDds(dds);
}

std::vector<uint8_t> Pvr(PvrFormat format, Rgba8 colour) {
    PvrTexture pvr;
    pvr.width = pvr.height = 8;
    pvr.format = format;
    pvr.surfaces = {{colour}};
    return BuildPvr(pvr);
}

class TextureManagerTest : public TextureTestBed {
protected:
    void Write(const char* name, const std::vector<uint8_t>& bytes) { engine.Write(name, bytes); }
    TextureManager& Manager() { return *TextureManager::GetInstance(); }
    TextureBase* Get(const char* name, int32_t lod = -1) {
        return Manager().GetTexture(PooledString(name), lod);
    }
};

} // namespace

TEST_F(TextureManagerTest, TexturesFetchedByNameDrawTheirColours) {
    Write("red.dds", RedDds());
    Write("rgba.pvr", Pvr(PvrFormat::Rgba8888, Teal));
    // A luminance texel holds one value, taken here from red, and GL repeats it in red, green and
    // blue with full alpha: 200, 0, 0 draws as 200, 200, 200.
    Write("grey.pvr", Pvr(PvrFormat::Luminance8, Rgba8{200, 0, 0, 255}));
    Manager().SetDeferredUpload(true);
    struct Case {
        const char* name;
        std::array<uint8_t, 4> colour;
        int tolerance;
    };
    std::vector<Case> cases = {{"red.dds", {255, 0, 0, 255}, 0},
                               {"rgba.pvr", {0, 128, 128, 255}, 0},
                               {"grey.pvr", {200, 200, 200, 255}, 0}};
    // ETC1 is optional in OpenGL ES 2, so its case is added only where the driver lists it. The
    // compression is lossy, hence the tolerance of 8 per channel; the others must match exactly.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && strstr(extensions, "GL_OES_compressed_ETC1_RGB8_texture")) {
        Write("etc.pvr", Pvr(PvrFormat::Etc1, Teal));
        cases.push_back({"etc.pvr", {0, 128, 128, 255}, 8});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureBase* texture = Get(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->HasSource());
        EXPECT_FALSE(texture->IsLoaded());
        const auto pixel = Draw(texture);
        EXPECT_TRUE(texture->IsLoaded());
        for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(pixel[i] - c.colour[i]), c.tolerance) << i;
    }
}

TEST_F(TextureManagerTest, NamesAreCachedByIdentityAndFailuresAreRemembered) {
    Write("stone.dds", RedDds());
    EXPECT_EQ(Get(""), nullptr);
    EXPECT_EQ(Manager().EntryCount(), 0u);

    TextureBase* stone = Get("stone.dds", 3);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->GetCurrentLod(), 3);
    EXPECT_TRUE(stone->IsLoaded()); // no deferral: loaded at once
    // The lookup ignores case and finds the existing entry, so the level 0 passed here is not
    // applied.
    EXPECT_EQ(Get("STONE.DDS", 0), stone);
    EXPECT_EQ(stone->GetCurrentLod(), 3);

    // A missing name is probed once: the file appearing later changes nothing.
    EXPECT_EQ(Get("late.dds"), nullptr);
    Write("late.dds", RedDds());
    EXPECT_EQ(Get("late.dds"), nullptr);
    // A file with no known header is remembered the same way.
    Write("junk.dds", std::vector<uint8_t>(200, 7));
    EXPECT_EQ(Get("junk.dds"), nullptr);
    Write("junk.dds", RedDds());
    EXPECT_EQ(Get("junk.dds"), nullptr);
    // Names from data may not leave the mounted folders.
    EXPECT_EQ(Get("../stone.dds"), nullptr);
}

TEST_F(TextureManagerTest, RemovalWaitsForTheUsersAndKeepsFailures) {
    Write("a.dds", RedDds());
    Write("b.dds", RedDds());
    Write("c.dds", RedDds());
    Manager().SetDeferredUpload(true);
    TextureBase* a = Get("a.dds");
    TextureBase* b = Get("b.dds");
    TextureBase* c = Get("c.dds");
    Get("missing.dds");
    // Only a positive count keeps a texture: zero and negative both mean unused, so
    // RemoveUnreferenced drops b and c and four entries become two. Their pointers are not used
    // afterwards.
    a->useCount = 1;
    b->useCount = 0;
    c->useCount = -1;
    EXPECT_EQ(Manager().EntryCount(), 4u);
    Manager().RemoveTexture(a); // still in use
    Manager().RemoveTexture(nullptr);
    EXPECT_EQ(Manager().EntryCount(), 4u);
    Manager().RemoveUnreferenced();
    EXPECT_EQ(Manager().EntryCount(), 2u); // a and the failed name
    EXPECT_EQ(Get("a.dds"), a);
    // With the count at zero the call that was refused above removes the entry, and only the
    // failed name remains.
    a->useCount = 0;
    Manager().RemoveTexture(a);
    EXPECT_EQ(Manager().EntryCount(), 1u);
}

TEST_F(TextureManagerTest, UnusedTexturesUnloadByTheirLastFrameAndReloadOnBind) {
    Write("old.dds", RedDds());
    Write("new.dds", RedDds());
    TextureBase* old = Get("old.dds");
    TextureBase* recent = Get("new.dds");
    // The binds fall on frames 94 and 95, so at frame 100 the ages are 6 and 5. UnloadUnused(5)
    // takes only ages above 5: old goes, recent stays.
    Frames(94);
    old->Bind(0);
    Frames(1);
    recent->Bind(0);
    Frames(5);
    ASSERT_EQ(renderer->GetFrameNumber(), 100u);
    Manager().UnloadUnused(5);
    EXPECT_FALSE(old->IsLoaded());
    EXPECT_TRUE(recent->IsLoaded());
    EXPECT_TRUE(old->HasSource());

    Manager().UnloadAll();
    EXPECT_FALSE(recent->IsLoaded());
    EXPECT_EQ(Manager().EntryCount(), 2u);
    EXPECT_EQ(Draw(recent)[0], 255);

    // The recent reload takes the textures in use and bound lately, at the given level.
    old->useCount = 1;
    Manager().ReloadRecent(1, 5);
    EXPECT_FALSE(old->IsLoaded()); // bound at frame 94
    Manager().ReloadRecent(1, 6);
    EXPECT_TRUE(old->IsLoaded());
    EXPECT_EQ(old->GetCurrentLod(), 1);
    EXPECT_EQ(old->GetSize().width, 4u);
}

TEST_F(TextureManagerTest, StatisticsListEveryTexture) {
    MemoryStream empty;
    Manager().WriteStatistics(empty);
    MemoryStream expected;
    const uint32_t columns = 7;
    expected.Write(&columns, 4);
    const std::pair<uint8_t, const char*> descriptors[] = {
        {12, "Name"},    {13, "IsLoaded"},   {10, "Size"},     {10, "InitialSize"},
        {4, "LastUsed"}, {8, "MinViewDist"}, {5, "CurrentLod"}};
    for (const auto& [type, name] : descriptors) {
        expected.Write(&type, 1);
        WriteCString(expected, name);
    }
    const uint8_t headerEnd = 0;
    expected.Write(&headerEnd, 1);
    // Measured before the end-of-table byte, since in a filled table the first row starts at this
    // offset.
    const uint32_t headerBytes = expected.GetSize();
    const uint8_t tableEnd = 3;
    expected.Write(&tableEnd, 1);
    uint32_t size = 0;
    uint32_t expectedSize = 0;
    const uint8_t* got = empty.GetMemory(size);
    const uint8_t* want = expected.GetMemory(expectedSize);
    ASSERT_EQ(size, expectedSize);
    EXPECT_EQ(memcmp(got, want, size), 0);

    Write("s.dds", RedDds());
    Manager().SetDeferredUpload(true);
    Get("s.dds", 1);
    Get("none.dds");
    MemoryStream one;
    Manager().WriteStatistics(one);
    const uint8_t* row = one.GetMemory(size) + headerBytes;
    // Packed so that it matches the stream byte for byte, 38 bytes in the column order of the
    // header. The name array fits exactly the five characters of s.dds with no terminator; another
    // file name needs another length. The failed name gets no row.
    struct __attribute__((packed)) Row {
        uint8_t start;
        uint16_t nameLength;
        char name[5];
        uint8_t loaded;
        uint32_t size[2];
        uint32_t initial[2];
        int32_t lastUsed;
        float minViewDist;
        int32_t lod;
        uint8_t end;
    } r;
    ASSERT_EQ(size, headerBytes + sizeof r);
    memcpy(&r, row, sizeof r);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(std::string(r.name, r.nameLength), "s.dds");
    EXPECT_EQ(r.loaded, 0);
    // The size is that of the requested level, 8 >> 1 = 4, although nothing is loaded; the initial
    // size stays 8.
    EXPECT_EQ(r.size[0], 4u);
    EXPECT_EQ(r.initial[1], 8u);
    EXPECT_EQ(r.minViewDist, TextureBase::UnusedViewDist);
    EXPECT_EQ(r.lod, 1);
    EXPECT_EQ(r.end, 3);
}

TEST_F(TextureManagerTest, AfterANewContextOldNamesAreDroppedAndTexturesReload) {
    Write("red.dds", RedDds());
    Write("teal.pvr", Pvr(PvrFormat::Rgba8888, Teal));
    TextureBase* red = Get("red.dds");
    TextureBase* teal = Get("teal.pvr");
    ASSERT_EQ(Draw(red)[0], 255);
    ASSERT_EQ(Draw(teal)[2], 128);

    renderer->ReleaseGpuResources();
    quad.Forget();
    ASSERT_TRUE(gl.surface.RecreateContext());
    GpuStateCache::AdvanceGeneration(); // as the game does when the new context is reported
    // Names of the new context that the old textures' names may match.
    GLuint fresh[4] = {};
    glGenTextures(4, fresh);
    // A generated name counts as a texture for glIsTexture only once it has been bound, so the
    // check below depends on this loop.
    for (GLuint name : fresh) glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLApi::ResetCounts();
    // The old names must be dropped without a delete call, which would destroy whichever new
    // texture has the same number. The count proves none was sent, the loop that all four
    // survived.
    Manager().UnloadAll();
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), 0u);
    for (GLuint name : fresh) EXPECT_TRUE(glIsTexture(name)) << name;
    renderer->RestoreGpuResources();
    glDeleteTextures(4, fresh);

    EXPECT_EQ(Draw(red)[0], 255);
    const auto pixel = Draw(teal);
    EXPECT_EQ(pixel[1], 128);
    EXPECT_EQ(pixel[2], 128);
}
