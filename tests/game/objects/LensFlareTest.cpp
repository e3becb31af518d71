// The lens flare on Mesa's GLES2 through EGL: its elements, their parameters and what they draw
// by day and by night, and a quad that shows the fog colour, the ambient colour and the tint
// follow a switch to night.
#include "game/objects/LensFlare.h"

#include "engine/core/FileSystem.h"
#include "game/objects/FogManager.h"
#include "game/objects/PointLight.h"
#include "game/objects/camera/CameraManager.h"
#include "render/driver/Material.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/effects/ShaderParamValue.h"
#include "render/effects/TechniqueRegistry.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"
#include "tests/support/PixelCheck.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int Side = 64;
constexpr float E = 2.7182817f;
constexpr float SunDistance = 64.0f;

std::vector<uint8_t> SourceFile(const char* path) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A square of the given half side in the xy plane, centred on the origin, with uvs.
std::vector<uint8_t> Quad(float halfSide) {
    return WriteModel(MakeSingleMeshModel(MakeGridSubMesh(1, 1, 2.0f * halfSide), "flare"));
}

std::string ElementName(int i) {
    return "fx_lensflare_element_" + std::to_string(i + 1) + ".zor";
}

class LensFlareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        // Earlier tests may have left the models they failed to find in the cache.
        ModelManager::Destroy();
        TechniqueRegistry::Destroy();
        renderer = engine.Start("LensFlare");
        ASSERT_NE(renderer, nullptr);
        renderer->SetViewport({0, 0, Side, Side});
        engine.Write("lens_flare.xml", SourceFile("data/shaders/lens_flare.xml"));
        // The texture manager reads the image whatever its name says.
        DdsTexture image;
        image.levelColours = {Rgba8{40, 80, 120, 255}};
        engine.Write("fx_lensflare.tga", BuildDds(image));
        for (int i = 0; i < LensFlare::ElementCount; ++i)
            engine.Write(ElementName(i).c_str(), Quad(0.05f));
        scene.SetCamera(&camera);
        camera.SetAspectRatio(1.5f);
        camera.Update();
    }
    void TearDown() override {
        PointLight::ClearLists();
        FogManager::DestroyInstance();
        ModelManager::Destroy();
        ShutdownMeshData();
        ClearMaterialCache();
        // The techniques hold the renderer's targets: they go with it.
        TechniqueRegistry::Destroy();
        engine.Stop();
    }

    // The sun straight ahead, moved right by the given part of the distance. The distance, 64,
    // squares to a power of 4, where the flare's approximate normalisation is exact.
    void PlaceSun(LensFlare& flare, float right = 0.0f) {
        const Vec3 eye = camera.GetWorldPosition();
        const Vec3 f = camera.GetWorldForward();
        const Vec3 r = camera.GetWorldRight();
        flare.look.shown = true;
        flare.look.overridePosition = true;
        flare.look.position = {eye.x + SunDistance * (f.x + right * r.x),
                               eye.y + SunDistance * (f.y + right * r.y),
                               eye.z + SunDistance * (f.z + right * r.z)};
    }
    // The sun's horizontal screen position, as the flare projects it.
    float ScreenX(const Vec3& p) const {
        const float* m = camera.viewProjectionMatrix.m;
        const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        return x / w;
    }
    // Moves the sun right until it sits at the screen position sx.
    void PlaceSunAt(LensFlare& flare, float sx) {
        PlaceSun(flare, 0.0f);
        const float at0 = ScreenX(flare.look.position);
        PlaceSun(flare, 1.0f);
        const float at1 = ScreenX(flare.look.position);
        PlaceSun(flare, (sx - at0) / (at1 - at0));
        ASSERT_NEAR(ScreenX(flare.look.position), sx, 1e-3f);
    }
    // One frame of the flare alone on black; the pixels drawn.
    int DrawFrame(LensFlare& flare) {
        renderer->BeginFrame();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        flare.Render();
        renderer->EndFrame();
        std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
        glReadPixels(0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int drawn = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            drawn += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
        brightest = 0;
        for (size_t i = 2; i < pixels.size(); i += 4)
            brightest = std::max(brightest, int(pixels[i]));
        return drawn;
    }
    static const float* Vec2Of(const ShaderParamValue* value) { return value->Floats(); }

    GlTestBed gl{Side, Side};
    MountedSystem engine;
    GLES2Renderer* renderer = nullptr;
    // The game's axes (forward -y, up z), which the camera reads when it is made.
    struct GameScene : RenderScene {
        GameScene() { SetWorldAxes({0, -1, 0}, {0, 0, 1}, true); }
    } scene;
    // Tilted 45 degrees about x: the one turn about x for which the camera's forward axis and
    // the direction its view matrix looks along agree (the view takes the rotation inverted).
    CameraNode camera{Vec3{}, Quat{-0.38268343f, 0.0f, 0.0f, 0.92387953f}};
    CameraManager cameras{&camera};
    int brightest = 0;
};

TEST_F(LensFlareTest, LoadingFindsTheSevenElementsAndTheirThreeParameters) {
    LensFlare flare;
    for (int i = 0; i < LensFlare::ElementCount; ++i) {
        ASSERT_NE(flare.elements[size_t(i)], nullptr) << i;
        EXPECT_NE(flare.scaleParams[size_t(i)], nullptr) << i;
        EXPECT_NE(flare.opacityParams[size_t(i)], nullptr) << i;
        EXPECT_NE(flare.shiftParams[size_t(i)], nullptr) << i;
    }
    const Material& material = *flare.elements[0]->GetMaterial(0);
    EXPECT_TRUE(material.GetRenderState(0)->HasFlag(RenderStateBase::Blending));
    EXPECT_EQ(material.GetRenderState(0)->dstColor, uint8_t(BlendOne));
    EXPECT_NE(material.passSamplers[0][0].texture, nullptr);
}

TEST_F(LensFlareTest, LookingIntoTheSunTheFlareGrowsToEAndFadesInTo07) {
    LensFlare flare;
    PlaceSun(flare);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.7f, 0.7f};
    for (float fade : expected) {
        DrawFrame(flare);
        EXPECT_NEAR(flare.GetFade(), fade, 1e-5f);
    }
    const float aspect = 1.5f;
    for (int i = 1; i < LensFlare::ElementCount; ++i) {
        const float k = i == 2 ? 2 * E : E;
        const float* scale = Vec2Of(flare.scaleParams[size_t(i)]);
        EXPECT_NEAR(scale[0], k, 1e-3f) << "element " << i + 1;
        EXPECT_NEAR(scale[1], k * aspect, 1e-3f) << "element " << i + 1;
        EXPECT_NEAR(flare.opacityParams[size_t(i)]->FloatValue(), 0.7f, 1e-5f);
        EXPECT_NEAR(Vec2Of(flare.shiftParams[size_t(i)])[0], 0.0f, 1e-4f); // the sun is central
    }
    // The first element is loaded but never set.
    EXPECT_EQ(flare.opacityParams[0]->FloatValue(), 0.0f);
    // The aspect ratio was read once: a later change is not seen.
    camera.SetAspectRatio(2.0f);
    DrawFrame(flare);
    EXPECT_NEAR(Vec2Of(flare.scaleParams[1])[1], E * aspect, 1e-3f);
}

TEST_F(LensFlareTest, ASunHalfAScreenBeyondTheEdgeStillCountsAndFurtherOutItFades) {
    LensFlare flare;
    PlaceSunAt(flare, 1.4f);
    for (int i = 0; i < 3; ++i) DrawFrame(flare);
    EXPECT_NEAR(flare.GetFade(), 0.3f, 1e-5f);
    EXPECT_NEAR(Vec2Of(flare.shiftParams[4])[0], 1.4f * LensFlare::Placements[4], 1e-3f);
    PlaceSunAt(flare, 1.5f);
    DrawFrame(flare);
    EXPECT_NEAR(flare.GetFade(), 0.2f, 1e-5f);
    DrawFrame(flare);
    DrawFrame(flare);
    EXPECT_NEAR(flare.GetFade(), 0.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) DrawFrame(flare);
    EXPECT_EQ(flare.GetFade(), 0.0f);
    EXPECT_EQ(DrawFrame(flare), 0);
}

TEST_F(LensFlareTest, AnOccluderFadesTheFlareOutAndItClimbsBackWhenTheSunReappears) {
    LensFlare flare;
    PlaceSun(flare);
    for (int i = 0; i < 7; ++i) DrawFrame(flare);
    {
        // A wall across the view halfway to the sun.
        const Vec3 eye = camera.GetWorldPosition(), f = camera.GetWorldForward();
        const Vec3 r = camera.GetWorldRight(), u = camera.GetWorldUp();
        const Vec3 c{eye.x + 32 * f.x, eye.y + 32 * f.y, eye.z + 32 * f.z};
        const auto at = [&](float a, float b) {
            return Vec3{c.x + a * r.x + b * u.x, c.y + a * r.y + b * u.y, c.z + a * r.z + b * u.z};
        };
        CollisionWorld collision;
        collision.AddTriangle(at(-50, -50), at(50, -50), at(-50, 50), 1);
        collision.AddTriangle(at(50, -50), at(50, 50), at(-50, 50), 1);
        collision.RebuildTree();
        for (float fade : {0.6f, 0.5f, 0.4f}) {
            DrawFrame(flare);
            EXPECT_NEAR(flare.GetFade(), fade, 1e-5f);
        }
    }
    for (float fade : {0.5f, 0.6f, 0.7f, 0.7f}) {
        DrawFrame(flare);
        EXPECT_NEAR(flare.GetFade(), fade, 1e-5f);
    }
}

TEST_F(LensFlareTest, ByDayTheQuadsAddUpAndAtNightOrSwitchedOffNothingIsDrawn) {
    LensFlare flare;
    PlaceSun(flare);
    EXPECT_GT(DrawFrame(flare), 0);
    for (int i = 0; i < 6; ++i) DrawFrame(flare);
    const int drawn = DrawFrame(flare);
    EXPECT_GT(drawn, 40);
    // Several quads over the centre: their blue adds past one texel's 120 * 0.7.
    EXPECT_GT(brightest, 120);
    const float fade = flare.GetFade();

    flare.SetDaytime(false);
    EXPECT_EQ(DrawFrame(flare), 0);
    EXPECT_EQ(flare.GetFade(), fade);
    flare.SetDaytime(true);
    flare.look.shown = false;
    EXPECT_EQ(DrawFrame(flare), 0);
    EXPECT_EQ(flare.GetFade(), fade);
    // Without an override and without a light there is no sun.
    flare.look.shown = true;
    flare.look.overridePosition = false;
    EXPECT_EQ(DrawFrame(flare), 0);
}

TEST_F(LensFlareTest, AMissingElementOrParameterIsLeftOutOfTheFlare) {
    std::vector<uint8_t> text = SourceFile("data/shaders/lens_flare.xml");
    std::string xml(text.begin(), text.end());
    // inShift no longer a user parameter: bound to an engine value instead.
    const std::string declared =
        R"(<var name="inShift" type="vec2" val="0 0" min="-10 -10" max="10 10"/>)";
    ASSERT_NE(xml.find(declared), std::string::npos);
    xml.replace(xml.find(declared), declared.size(),
                R"(<var name="inShift" type="vec2" val="driver.viewportRatio"/>)");
    engine.Write("lens_flare.xml", Bytes(xml));
    std::remove((engine.folder.Path() + "/" + ElementName(3)).c_str());
    FileSystem::GetInstance()->RescanAll();

    LensFlare flare;
    EXPECT_EQ(flare.elements[3], nullptr);
    EXPECT_EQ(flare.shiftParams[1], nullptr);
    EXPECT_NE(flare.scaleParams[1], nullptr);
    PlaceSun(flare);
    EXPECT_GT(DrawFrame(flare), 0);
    EXPECT_NEAR(Vec2Of(flare.scaleParams[2])[0], 2 * E, 1e-3f);
}

// A technique that fills its quad, moved right by the offset, with one of the engine's colours.
std::string ProbeTechnique(const char* type, const char* semantic, const char* offset) {
    return std::string(R"(<technique version="100" name="probe"><pass name="p">
  <uniforms><var name="u_colour" type=")") +
           type + R"(" val=")" + semantic + R"("/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <renderstate><depthTest val="false"/><culling val="false"/></renderstate>
  <shader version="100">
    <vshader><![CDATA[attribute vec4 a_position;
void main() { gl_Position = vec4(a_position.x + )" +
           offset + R"(, a_position.y, 0.0, 1.0); }]]></vshader>
    <fshader><![CDATA[precision mediump float;
uniform )" +
           type +
           R"( u_colour;
void main() { gl_FragColor = vec4(u_colour.rgb, 1.0); }]]></fshader>
  </shader></pass></technique>)";
}

TEST_F(LensFlareTest, AfterASwitchToNightAQuadShowsTheNightFogAmbientAndTint) {
    engine.Write("probe_fog.xml", Bytes(ProbeTechnique("vec3", "fog.color", "-0.6")));
    engine.Write("probe_ambient.xml", Bytes(ProbeTechnique("vec3", "day.ambient", "0.0")));
    engine.Write("probe_tint.xml", Bytes(ProbeTechnique("vec4", "material.color", "0.6")));
    engine.Write("probe.zor", Quad(0.3f));
    std::vector<ModelInstance*> quads;
    for (const char* technique : {"probe_fog.xml", "probe_ambient.xml", "probe_tint.xml"}) {
        ModelInstance* quad =
            ModelManager::GetInstance()->CreateInstance(PooledString("probe.zor"));
        ASSERT_NE(quad, nullptr);
        Material material;
        material.SetTechniqueByName(PooledString(technique));
        quad->SetAllMaterials(material);
        quads.push_back(quad);
    }
    // The fog of one zone, red by day and blue by night.
    FogZone zone;
    for (int s : {0, 1}) zone.SetDistances(s, 10, 20);
    zone.colour[FogZone::Day] = 0xFFFF0000;
    zone.colour[FogZone::Night] = 0xFF0000FF;
    FogManager::GetInstance()->AddZone(&zone);
    FogManager::GetInstance()->SetActiveZone(&zone);
    // A tint light, cyan by day and magenta by night, with the player at its centre.
    PointLight tint;
    tint.SetTransform({5, 5, 0}, Quat{}, {1, 1, 1});
    for (int s : {0, 1}) {
        tint.enabledAt[s] = true;
        tint.radius[s] = 10;
        tint.radiusSq[s] = 100;
    }
    tint.lightColor[PointLight::Day] = {0, 1, 1};
    tint.lightColor[PointLight::Night] = {1, 0, 1};
    PointLight::tintLights.push_back(&tint);
    LensFlare flare;
    flare.look.dayAmbient = 0xFF808080;
    flare.look.nightAmbient = 0xFF00FF00;
    renderer->SetDayLight(Vec3{}, flare.look.dayAmbient);

    const auto frame = [&] {
        FogManager::GetInstance()->Update({}, {0, 1, 0});
        PointLight::ComputeLightAt({5, 5, 0});
        renderer->BeginFrame();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        for (ModelInstance* quad : quads) {
            quad->Render();
            quad->PostRender();
        }
        renderer->EndFrame();
        return std::vector<Pixel>{ReadPixel(13, 32), ReadPixel(32, 32), ReadPixel(51, 32)};
    };
    std::vector<Pixel> day = frame();
    EXPECT_TRUE(Near(day[0], {255, 0, 0, 255})) << "fog by day";
    EXPECT_TRUE(Near(day[1], {128, 128, 128, 255})) << "ambient by day";
    EXPECT_TRUE(Near(day[2], {0, 255, 255, 255})) << "tint by day";
    flare.SetDaytime(false);
    std::vector<Pixel> night = frame();
    EXPECT_TRUE(Near(night[0], {0, 0, 255, 255})) << "fog by night";
    EXPECT_TRUE(Near(night[1], {0, 255, 0, 255})) << "ambient by night";
    EXPECT_TRUE(Near(night[2], {255, 0, 255, 255})) << "tint by night";
    PointLight::ClearLists();
}

} // namespace
