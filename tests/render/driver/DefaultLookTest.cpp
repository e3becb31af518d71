// The game's own "_default3d.xml" on Mesa, drawn through the debug drawer: what the level's air
// and light do to its colours, read back at their pixels. The fog blends in by the depth before
// the camera, the point lights' tint and the ambient colour multiply, the
// glow of point light slot 1 adds, and the tone correction grades the result.
#include "render/driver/DebugDrawer.h"

#include "render/driver/GLES2Renderer.h"
#include "scene/graph/LightDescription.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Side = 32;
// Grey vertices: darkened and brightened alike show.
constexpr uint32_t Grey = 0xFF808080u;
constexpr int GreyByte = 128;
constexpr uint32_t FogBlue = 0xFF0000FFu;

class DefaultLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        renderer = bed.renderer;
        renderer->SetViewport({0, 0, Side, Side});
        drawer = std::make_unique<DebugDrawer>();
        drawer->Init();
        ASSERT_TRUE(drawer->IsInitialized());
    }
    void TearDown() override { drawer.reset(); }

    // The whole viewport in grey, at distances from the camera from 0 (the centre) to 1.41
    // (the corners).
    void DrawGrey() {
        renderer->BeginFrame();
        drawer->AddRect(-1, -1, 1, 1, Grey);
        drawer->Flush();
        renderer->EndFrame();
    }

    // Grey quads covering the left half at depth 1 and the right half at depth 10, under a
    // projection that divides by the depth.
    void DrawNearAndFar() {
        auto at = [](float x, float y, float z) {
            DebugVertex v;
            v.x = x, v.y = y, v.z = z, v.color = Grey;
            return v;
        };
        renderer->BeginFrame();
        drawer->AddQuad(at(-1, -1, -1), at(0, -1, -1), at(0, 1, -1), at(-1, 1, -1));
        drawer->AddQuad(at(0, -10, -10), at(10, -10, -10), at(10, 10, -10), at(0, 10, -10));
        drawer->Flush();
        renderer->EndFrame();
    }

    TechniqueTestBed bed{};
    GLES2Renderer* renderer = nullptr;
    std::unique_ptr<DebugDrawer> drawer; // goes before the bed's System
};

constexpr Pixel GreyPixel{GreyByte, GreyByte, GreyByte, AnyAlpha};

TEST_F(DefaultLookTest, WithoutFogOrLightsTheVertexColourShows) {
    DrawGrey();
    EXPECT_TRUE(Near(ReadPixel(16, 16), GreyPixel));
    EXPECT_TRUE(Near(ReadPixel(1, 1), GreyPixel));
}

TEST_F(DefaultLookTest, FogBlendsInByTheDepthBeforeTheCamera) {
    // A projection whose w is the depth before the camera (-z), as a perspective's is: the left
    // half of the viewport shows a quad 1 unit away, the right half one 10 units away.
    Matrix4 depth;
    depth.m[10] = 0.0f;
    depth.m[11] = -1.0f;
    depth.m[15] = 0.0f;
    renderer->SetMatrix(2, &depth);
    struct Case {
        const char* name;
        float start, end, nearDensity, density;
        Pixel near, far;
    };
    const Case cases[] = {
        // Before the start the near density holds: an even fifth of blue.
        {"near density",
         20.0f,
         40.0f,
         0.2f,
         1.0f,
         {102, 102, 153, AnyAlpha},
         {102, 102, 153, AnyAlpha}},
        // From 1 to 10 the fog thickens from none to the whole density.
        {"ramp", 1.0f, 10.0f, 0.0f, 1.0f, GreyPixel, {0, 0, 255, AnyAlpha}},
        // Halfway along the range, half the density.
        {"halfway", 0.0f, 20.0f, 0.0f, 1.0f, {122, 122, 134, AnyAlpha}, {64, 64, 191, AnyAlpha}},
        // Beyond its end the density stays.
        {"beyond the end",
         0.0f,
         0.5f,
         0.0f,
         0.5f,
         {64, 64, 191, AnyAlpha},
         {64, 64, 191, AnyAlpha}},
    };
    renderer->SetFogEnabled(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->SetFog(FogBlue, 1, c.start, c.end, c.nearDensity, c.density);
        DrawNearAndFar();
        EXPECT_TRUE(Near(ReadPixel(8, 16), c.near, 10));
        EXPECT_TRUE(Near(ReadPixel(24, 16), c.far, 10));
    }
    // Switched off, the same settings draw no fog.
    renderer->SetFogEnabled(0);
    DrawNearAndFar();
    EXPECT_TRUE(Near(ReadPixel(24, 16), GreyPixel));
}

TEST_F(DefaultLookTest, ThePointLightTintMultipliesAndTheSecondLightsGlowAdds) {
    renderer->EnableColorOverride(true);
    renderer->SetOverrideColor(Vec3{1.0f, 0.5f, 0.0f});
    DrawGrey();
    EXPECT_TRUE(Near(ReadPixel(16, 16), Pixel{GreyByte, 64, 0, AnyAlpha}));
    renderer->EnableColorOverride(false);

    // Slot 0 is the sun, which leaves the colour as it is; slot 1 (a character's own light)
    // adds its colour times the vertex colour.
    LightDescription sun, glow;
    sun.type = glow.type = 3;
    glow.diffuse = Vec3{1.0f, 0.5f, 0.0f};
    renderer->ResetLights();
    renderer->AddLight(sun);
    DrawGrey();
    EXPECT_TRUE(Near(ReadPixel(16, 16), GreyPixel));
    renderer->AddLight(glow);
    DrawGrey();
    EXPECT_TRUE(Near(ReadPixel(16, 16), Pixel{255, 192, GreyByte, AnyAlpha}));
}

TEST_F(DefaultLookTest, TheToneCorrectionScalesThenRaisesToItsGamma) {
    renderer->SetColorCorrection(Vec3{0.5f, 1.0f, 1.0f}, Vec3{1.0f, 2.0f, 1.0f});
    DrawGrey();
    // Red 0.5 x 0.5; green 0.5 squared; blue as drawn.
    EXPECT_TRUE(Near(ReadPixel(16, 16), Pixel{64, 64, GreyByte, AnyAlpha}));
}

} // namespace
