// The minimap's map quad on Mesa's GLES2 through EGL: the level's map cut to a disc by the
// circular mask, the route lines drawn over it and the frame under it.
#include "gui/hud/Minimap.h"

#include "engine/core/MemoryStream.h"
#include "game/characters/Actor.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "render/driver/Material.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/TextureManager.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"
#include "tests/support/PixelCheck.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "world/World.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// 480 pixels wide: one pixel per 2D unit.
constexpr int Width = 480, Height = 320;
constexpr int MaskSide = 64;

std::vector<uint8_t> SourceFile(const char* path) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sprite textures' form: one RGBA level, whatever the name says.
std::vector<uint8_t> Mask() {
    std::vector<Rgba8> texels;
    for (int y = 0; y < MaskSide; ++y) {
        for (int x = 0; x < MaskSide; ++x) {
            const float dx = float(x) + 0.5f - MaskSide / 2.0f,
                        dy = float(y) + 0.5f - MaskSide / 2.0f;
            const bool inside = dx * dx + dy * dy <= float(MaskSide * MaskSide) / 4.0f;
            texels.push_back(Rgba8{255, 255, 255, uint8_t(inside ? 255 : 0)});
        }
    }
    return BuildPvrImage(MaskSide, MaskSide, texels);
}

std::vector<uint8_t> Map() {
    return BuildPvrImage(16, 16, std::vector<Rgba8>(16 * 16, Rgba8{200, 120, 40, 255}));
}

// The HUD sprite's frame 0: one opaque blue module of 240 texels, 120 units across at the
// minimap's half scale, wider than the map's quad.
std::vector<uint8_t> FrameSprite() {
    SpriteDescription d;
    d.AddModule(0, 0, 240, 240);
    d.AddFrame({{0, 0, 0, 0}});
    return WriteSprite(d);
}

struct PlayerActor : Actor {
    PlayerActor() : Actor(nullptr, Kind::Player) {}
};

// The engine on Mesa with the techniques and textures the minimap and the sprites draw with,
// and a World whose player stands at the origin.
class MinimapMapDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        TechniqueRegistry::Destroy();
        renderer = engine.Start("Minimap");
        ASSERT_NE(renderer, nullptr);
        renderer->SetViewport({0, 0, Width, Height});
        for (const char* name : {"minimap.xml", "_common.glsl", "_primitive.xml", "_default2d.xml"})
            engine.Write(name, SourceFile((std::string("data/shaders/") + name).c_str()));
        engine.Write("whitecircle.tga", Mask());
        engine.Write("map.tga", Map());
        engine.Write("blue.tga",
                     BuildPvrImage(4, 4, std::vector<Rgba8>(16, Rgba8{0, 0, 255, 255})));
        InitSpriteBatch();
        ClearClipRect();
        world = std::make_unique<World>();
        world->SetPlayer(&player);
    }
    void TearDown() override {
        if (world) world->SetPlayer(nullptr);
        world.reset();
        ReleaseSpriteBatch();
        TechniqueRegistry::Destroy();
        ClearMaterialCache();
        if (renderer) engine.Stop();
    }
    // 100 units wide at (240, 160), showing 50 units of a level 400 wide whose map, as the
    // level's map sprite would give it, is 16 texels of 25 units.
    static void Place(Minimap& minimap) {
        minimap.minArea = 50.0f;
        minimap.levelWidth = 400.0f;
        minimap.SetPlacement(240, 160, 100, 100);
        TextureBase* map = TextureManager::GetInstance()->GetTexture(PooledString("map.tga"));
        ASSERT_NE(map, nullptr);
        ASSERT_GE(minimap.mapMaterial->passSamplers[0].size(), 2u);
        minimap.mapMaterial->passSamplers[0][0].SetTexture(map);
        minimap.mapTexWidth = minimap.mapTexHeight = 16.0f;
        minimap.unitsPerTexel = 25.0f;
    }

    GlTestBed gl{Width, Height};
    MountedSystem engine;
    GLES2Renderer* renderer = nullptr;
    std::unique_ptr<World> world;
    PlayerActor player;
};

} // namespace

TEST_F(MinimapMapDraw, TheMapReadsBackAsADisc) {
    Minimap minimap;
    ASSERT_NE(minimap.mapItem, nullptr);
    ASSERT_NE(minimap.maskTexture, nullptr);
    Place(minimap);

    renderer->BeginFrame();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    minimap.Draw();
    renderer->EndFrame();
    EXPECT_GE(minimap.drawSubmits, 1);
    EXPECT_TRUE(Near(ReadPixel(240, 160), {200, 120, 40, AnyAlpha})) << "the centre";
    EXPECT_TRUE(Near(ReadPixel(240, 200), {200, 120, 40, AnyAlpha})) << "inside the disc";
    EXPECT_TRUE(Near(ReadPixel(194, 114), {0, 0, 0, AnyAlpha})) << "the quad's corner";
    EXPECT_TRUE(Near(ReadPixel(286, 206), {0, 0, 0, AnyAlpha})) << "the other corner";
    EXPECT_TRUE(Near(ReadPixel(20, 20), {0, 0, 0, AnyAlpha})) << "outside the quad";

    // A map route to the left of the player: eight line passes over the map, in red.
    minimap.mapRoute.points = {{20.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}};
    minimap.mapRoute.polar = {{20.0f, -1.5707964f}, {40.0f, -1.5707964f}};
    renderer->BeginFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    minimap.Draw();
    renderer->EndFrame();
    EXPECT_EQ(minimap.drawSubmits, 1 + 8);
    EXPECT_TRUE(Near(ReadPixel(210, 160), {255, 0, 0, AnyAlpha})) << "the route";
    EXPECT_TRUE(Near(ReadPixel(240, 180), {200, 120, 40, AnyAlpha})) << "the map beside it";
}

// The frame is painted before the map: its quads, queued in the sprite batch, are drawn before
// the map quad, which lies over them; outside the disc the frame shows.
TEST_F(MinimapMapDraw, TheFrameLiesUnderTheMap) {
    GlesSprite frame;
    const std::vector<uint8_t> bytes = FrameSprite();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("frame.bsprite"));
    stream.Open();
    ASSERT_TRUE(frame.Load(stream));
    TextureBase* blue = TextureManager::GetInstance()->GetTexture(PooledString("blue.tga"));
    ASSERT_TRUE(frame.AddTexture(blue, true));
    Minimap minimap;
    ASSERT_NE(minimap.mapItem, nullptr);
    Place(minimap);
    minimap.hudSprite = &frame;
    minimap.frame = 0;

    renderer->BeginFrame();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    minimap.Draw();
    frame.Flush();
    renderer->EndFrame();
    EXPECT_TRUE(Near(ReadPixel(240, 160), {200, 120, 40, AnyAlpha})) << "the map's centre";
    EXPECT_TRUE(Near(ReadPixel(194, 114), {0, 0, 255, AnyAlpha})) << "the quad's corner";
    EXPECT_TRUE(Near(ReadPixel(185, 160), {0, 0, 255, AnyAlpha})) << "beside the quad";
    EXPECT_TRUE(Near(ReadPixel(20, 20), {0, 0, 0, AnyAlpha})) << "outside the frame";
    minimap.hudSprite = nullptr;
}
