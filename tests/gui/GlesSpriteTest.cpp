// Sprites queuing quads into the 2D batch and drawing them on Mesa with the game's
// "_default2d.xml": corner placement at each viewport width, the clip rectangle, the flush rules
// and the batch's limits.
#include "gui/GlesSprite.h"

#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "platform/AndroidLog.h"
#include "render/driver/GLES2Renderer.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/SizedTexture.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include "engine/core/MemoryStream.h"
#include "render/effects/TextureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SpritePaintFlag;

namespace {

// Module 0 is 10 × 4 texels at (2, 6); frame 0 shows it at (0, 0).
std::vector<uint8_t> OneModule() {
    // The module's texture window therefore runs from u 2 to 12 and from v 6 to 10, which are the
    // numbers the corner checks expect.
    SpriteDescription d;
    d.AddModule(2, 6, 10, 4);
    d.AddFrame({{0, 0, 0, 0}});
    return WriteSprite(d);
}

// One queued vertex: its position in pixels and its place in the texture in texels.
struct Corner {
    float x, y, u, v;
};

// Each test starts at two pixels per interface unit with an empty batch and no clip. The texture
// is declared after the bed, so it is destroyed before the bed is.
class GlesSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        SetWidth(960);
        InitSpriteBatch();
        ClearClipRect();
    }
    void TearDown() override { ReleaseSpriteBatch(); }

    void SetWidth(int32_t width) { bed.renderer->SetViewport({0, 0, width, 320}); }
    // Loads the sprite from memory and gives it the texture by pointer. The sprite keeps using
    // that texture, which therefore has to outlive it.
    std::unique_ptr<GlesSprite> MakeSprite(SizedTexture& texture) {
        auto sprite = std::make_unique<GlesSprite>();
        const std::vector<uint8_t> bytes = OneModule();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("one.bsprite"));
        stream.Open();
        EXPECT_TRUE(sprite->Load(stream));
        sprite->AddTexture(&texture, true);
        return sprite;
    }
    // Reads the shared batch, so it is called after a paint and before the flush. The batch holds
    // coordinates as shares of the texture's size; the factor 64 is right just for the fixture's
    // 64 x 64 texture.
    Corner At(int32_t vertex) const {
        const float* p = SpriteBatchPositions() + vertex * SpriteBatchPositionFloats;
        const float* t = SpriteBatchTexCoords() + vertex * SpriteBatchTexCoordFloats;
        return {p[0], p[1], t[0] * 64, t[1] * 64};
    }

    TechniqueTestBed bed{};
    SizedTexture texture{64, 64};
};

} // namespace

// The scale is the width over 480, rounded down: 800 gives 1 and 1280 gives 2. At scale 2 the
// module at x 100, 10 units wide, spans pixels 200 to 220. The texture window stays the same at
// every scale.
TEST_F(GlesSpriteTest, ModulesScaleByTheWholeUnitsOfTheViewportWidth) {
    struct Case {
        int32_t width;
        float left, right;
    } cases[] = {{960, 200, 220}, {480, 100, 110}, {800, 100, 110}, {1280, 200, 220}};
    for (const Case& c : cases) {
        SetWidth(c.width);
        auto sprite = MakeSprite(texture);
        sprite->PaintFrame(0, 100, 10, 0);
        ASSERT_EQ(sprite->GetVertexCount(), 4) << c.width;
        EXPECT_EQ(At(0).x, c.left) << c.width;
        EXPECT_EQ(At(1).x, c.right) << c.width;
        EXPECT_EQ(At(0).u, 2.0f);
        EXPECT_EQ(At(3).v, 10.0f);
        sprite->Flush();
    }
}

// Flips and turns move the vertices and leave each one its own texture corner: with FlipX, vertex
// 0 goes to x = 10 but still carries texel (2, 6). A quarter turn makes the 10 x 4 module 4 wide
// and 10 high, with vertex 0 at the top right.
TEST_F(GlesSpriteTest, FlipsAndQuarterTurnPlaceTheCorners) {
    // At one pixel per unit the expected positions are simply the module's own measures.
    SetWidth(480);
    auto sprite = MakeSprite(texture);
    struct Case {
        uint32_t flags;
        Corner v0, v3;
    } cases[] = {
        {0, {0, 0, 2, 6}, {10, 4, 12, 10}},
        {FlipX, {10, 0, 2, 6}, {0, 4, 12, 10}},
        {FlipY, {0, 4, 2, 6}, {10, 0, 12, 10}},
        {QuarterTurn, {4, 0, 2, 6}, {0, 10, 12, 10}},
    };
    for (const Case& c : cases) {
        sprite->PaintModule(0, 0, 0, c.flags);
        const Corner v0 = At(0), v3 = At(3);
        EXPECT_EQ(v0.x, c.v0.x) << c.flags;
        EXPECT_EQ(v0.y, c.v0.y) << c.flags;
        EXPECT_EQ(v3.x, c.v3.x) << c.flags;
        EXPECT_EQ(v3.y, c.v3.y) << c.flags;
        EXPECT_EQ(v0.u, c.v0.u) << c.flags;
        EXPECT_EQ(v3.v, c.v3.v) << c.flags;
        const float w = SpriteBatchPositions()[3];
        EXPECT_EQ(w, (c.flags & QuarterTurn) ? 0.0f : 1.0f);
        // Empties the batch, so that the next case's quad starts at vertex 0 again.
        sprite->Flush();
    }
}

TEST_F(GlesSpriteTest, ClipRectangleCutsQuadsAndTheirWindows) {
    // The rectangle is given in units and kept in pixels: left 10 x 2 = 20, bottom (20 + 50) x 2 =
    // 140. GetClipRect turns it back into units and returns edges, not sizes: right 10 + 100 =
    // 110, bottom 70.
    SetClipRectXYWH(10, 20, 100, 50);
    EXPECT_EQ(GetClipRectPixels().x0, 20);
    EXPECT_EQ(GetClipRectPixels().y1, 140);
    float back[4];
    GetClipRect(back);
    EXPECT_EQ(back[2], 110);
    EXPECT_EQ(back[3], 70);

    auto sprite = MakeSprite(texture);
    sprite->PaintModule(0, 200, 30, 0); // entirely outside
    EXPECT_EQ(sprite->GetVertexCount(), 0);

    // Half outside on the right: 5 of the 10 texels remain.
    sprite->PaintModule(0, 105, 30, 0);
    ASSERT_EQ(sprite->GetVertexCount(), 4);
    // The module spans units 105 to 115 and the clip ends at 110, which is pixel 220. The texture
    // window shrinks by the same half, from 2..12 to 2..7; otherwise the image would be squeezed
    // instead of cut.
    EXPECT_EQ(At(1).x, 220);
    EXPECT_EQ(At(0).u, 2);
    EXPECT_EQ(At(1).u, 7);
    sprite->Flush();

    // Mirrored, the window is cut on the other side, by whole texels.
    sprite->PaintModule(0, 105, 30, FlipX);
    EXPECT_EQ(At(1).x, 210); // corner 1 carries s1 at the left edge
    // Mirrored, texel 12 is at unit 105 and texel 2 at 115, so the cut at 110 keeps texels 7 to
    // 12. Taking the minimum and maximum leaves open which vertex holds which end.
    const float s0 = std::min(At(0).u, At(1).u), s1 = std::max(At(0).u, At(1).u);
    EXPECT_EQ(s0, 7);
    EXPECT_EQ(s1, 12);
    sprite->Flush();
    // The clip is shared by all sprites and outlives this one, so it is not left set.
    ClearClipRect();
}

TEST_F(GlesSpriteTest, SwitchingSpritesOrBlendModesDrawsAndFlushRestoresWhite) {
    auto a = MakeSprite(texture);
    auto b = MakeSprite(texture);
    bed.renderer->BeginFrame();
    // The counter runs on across tests, so just differences from this value mean anything.
    const uint32_t before = GetSpriteBatchDrawCount();
    a->PaintFrame(0, 0, 0, 0);
    b->PaintFrame(0, 0, 0, 0);
    // Both sprites use the same texture, yet each change of sprite draws what the other had
    // queued: painting b draws a's quad, this line draws b's, and the flush draws the last one,
    // three in all.
    a->PaintFrame(0, 0, 0, 0);
    a->Flush();
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 3u);

    a->colour = 0x80FF0000;
    a->PaintFrame(0, 0, 0, 0);
    // The sprite's colour has red above green and blue; the vertex wants red in the lowest byte,
    // so the two ends swap and alpha stays on top.
    EXPECT_EQ(SpriteBatchColours()[0], 0x800000FFu); // red, green, blue, alpha bytes
    a->SetBlendMode(1);
    a->PaintFrame(0, 0, 0, 0); // the mode-0 quads go first
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 4u);
    // A tint lasts until the queued quads are drawn, here by the change of blend mode. Code that
    // wants it for later quads must set it again.
    EXPECT_EQ(a->colour, Sprite::DefaultColour);
    a->Flush();
    bed.renderer->EndFrame();
}

TEST_F(GlesSpriteTest, BatchLimitsAndMissingTexturesFailCleanly) {
    auto sprite = MakeSprite(texture);
    sprite->BeginPaint();
    const uint32_t before = GetSpriteBatchDrawCount();
    for (int32_t i = 0; i < SpriteBatchMaxQuads + 1; ++i) sprite->PaintModule(0, 0, 0, 0);
    EXPECT_EQ(GetSpriteBatchDrawCount() - before, 1u); // the 1251st quad drew the first 1250
    // Four vertices are the 1251st quad alone: a full batch is drawn to make room, and no quad is
    // lost.
    EXPECT_EQ(sprite->GetVertexCount(), 4);
    sprite->Flush();

    std::vector<std::unique_ptr<SizedTexture>> more;
    // Starts at 1 because MakeSprite has already added the first texture.
    for (int32_t i = 1; i < Sprite::MaxTextures; ++i) {
        more.push_back(std::make_unique<SizedTexture>(8, 8));
        EXPECT_TRUE(sprite->AddTexture(more.back().get(), true));
    }
    SizedTexture seventeenth(8, 8);
    EXPECT_FALSE(sprite->AddTexture(&seventeenth, true));
    // A refused texture gets no use counted, since the sprite would never give that use back.
    EXPECT_EQ(seventeenth.useCount, 0);

    // A texture index without a texture queues nothing.
    GlesSprite bare;
    const std::vector<uint8_t> bytes = OneModule();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("one.bsprite"));
    stream.Open();
    ASSERT_TRUE(bare.Load(stream));
    bare.PaintFrame(0, 0, 0, 0);
    EXPECT_EQ(bare.GetVertexCount(), 0);
    // Locals are destroyed in reverse order, so without this line the textures in "more" would be
    // gone while the sprite still held them.
    sprite.reset(); // drops its uses before the textures go
}

TEST_F(GlesSpriteTest, NoFileMeansAnEmptySlotAndOneLineNamingTheFileTried) {
    // The slot starts filled, so the null checked below must come from the failed load.
    GlesSprite* slot = new GlesSprite();
    AndroidLogClearCapture();
    EXPECT_FALSE(LoadSpriteFile(&slot, "nothing_here", false));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(AndroidLogTexts("KESTRIN"),
              "sprite nothing_here: no sprite file opens (nothing_here_low.bsprite)");
    // The slot is null by now; loading a texture into it has to report failure.
    EXPECT_FALSE(LoadSpriteTexture(&slot, "nothing_here", false));
}

TEST_F(GlesSpriteTest, LoadedSpriteAndTextureReadBackAtTheirPixels) {
    constexpr int Side = 32;
    PvrTexture red;
    red.surfaces = {{Rgba8{255, 0, 0, 255}}};
    const std::vector<uint8_t> pvr = BuildPvr(red);
    const std::vector<uint8_t> sprite = OneModule();
    bed.Write("red.tga", std::string(pvr.begin(), pvr.end()));
    bed.Write("red.bsprite", std::string(sprite.begin(), sprite.end()));
    bed.renderer->SetViewport({0, 0, Side, Side});

    GlesSprite* slot = nullptr;
    ASSERT_TRUE(LoadSpriteFile(&slot, "red", true));
    ASSERT_TRUE(LoadSpriteTexture(&slot, "red", true));
    EXPECT_EQ(slot->textureCount, 1);
    // The module's window lies outside the 4 × 4 texture; clamping shows its edge texels, red.
    bed.renderer->BeginFrame();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    slot->PaintFrame(0, 8, 8, 0);
    slot->Flush();
    bed.renderer->EndFrame();
    // The module covers x 8 to 17 and y 8 to 11, so this row crosses it. Pixels 7 and 18 are the
    // first ones outside on either side, which catches an error of one pixel in place or width.
    const int row = Side - 1 - 9; // the 2D layer's y runs down, the framebuffer's up
    EXPECT_TRUE(Near(ReadPixel(7, row), {0, 0, 0, AnyAlpha}));
    EXPECT_TRUE(Near(ReadPixel(8, row), {255, 0, 0, AnyAlpha}));
    EXPECT_TRUE(Near(ReadPixel(17, row), {255, 0, 0, AnyAlpha}));
    EXPECT_TRUE(Near(ReadPixel(18, row), {0, 0, 0, AnyAlpha}));
    // LoadSpriteFile made the sprite and the test owns it.
    delete slot;
}

TEST_F(GlesSpriteTest, DeferredUploadStillGivesTheSpriteALoadedTexture) {
    PvrTexture red;
    red.surfaces = {{Rgba8{255, 0, 0, 255}}};
    const std::vector<uint8_t> pvr = BuildPvr(red);
    bed.Write("late.tga", std::string(pvr.begin(), pvr.end()));
    TextureManager* textures = TextureManager::GetInstance();
    textures->SetDeferredUpload(true); // as the game starts
    GlesSprite sprite;
    GlesSprite* slot = &sprite;
    const bool added = LoadSpriteTexture(&slot, "late", true);
    // Switched back before the first assertion: a failing ASSERT leaves the function, and the
    // manager is shared with the tests that follow.
    textures->SetDeferredUpload(false);
    ASSERT_TRUE(added);
    ASSERT_NE(sprite.textures[0], nullptr);
    EXPECT_TRUE(sprite.textures[0]->IsLoaded());
    // Texture coordinates are texels divided by this size, so it must be known before a quad is
    // queued.
    EXPECT_EQ(sprite.textures[0]->GetSize().width, 4u); // known to the first quads
}
