/*
 * Draws one trail of four point pairs with a plain colour technique, then reads pixels back to
 * check where the ribbon is lit and where it is not. The material must have its technique before
 * its render state can be changed, and the trail must be updated before it is rendered, since the
 * update works out the vertex colours. A count of draw calls shows that the whole ribbon goes out
 * in a single call.
 */
#include "fx/effects/TrailDef.h"
#include "fx/effects/TrailManager.h"
#include "game/objects/MaterialDef.h"
#include "render/driver/GLApi.h"
#include "render/driver/Material.h"
#include "render/driver/Rect.h"
#include "render/driver/RenderStateBase.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/support/ColourTechnique.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/support/TempDir.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The pixel positions read below are written for this size, so changing it means working them out
// again.
constexpr int Side = 32;

} // namespace

TEST(TrailDrawTest, ARibbonDrawsAsOneStripWithDarkEnds) {
    TechniqueTestBed bed;
    ASSERT_TRUE(bed.IsValid()) << bed.Error();
    ASSERT_NE(bed.Load("colour.xml", ColourTechnique), nullptr);
    RenderScene scene;
    CameraNode camera{Vec3{0.0f, -20.0f, 0.0f}, Quat{0.70710678f, 0.0f, 0.0f, 0.70710678f}};
    camera.Update();
    scene.SetCamera(&camera);
    MaterialDef material;
    material.GetMaterial().SetTechniqueByName(PooledString("colour.xml"));
    ASSERT_GT(material.GetMaterial().GetPassCount(), 0u);
    material.GetMaterial().id = NoMaterialId; // not one of the material cache's
    // Vertex alpha is 0, so no alpha blending; the ribbon shows either face.
    material.GetMaterial().GetRenderState(0)->SetFlag(RenderStateBase::Blending, false);
    material.GetMaterial().GetRenderState(0)->SetFlag(RenderStateBase::Culling, false);
    TrailDef def;
    def.color1 = def.color2 = 0x804020;
    def.materialDef = &material;
    {
        TrailManager trails;
        Trail* trail = trails.AcquireTrail();
        trail->Init(&def);
        // Four pairs across the screen, the ribbon 0.6 high: the head and tail pairs are black
        // (no fade length), the two between lit.
        for (float x : {-0.9f, -0.3f, 0.3f, 0.9f}) {
            trail->AddPointPair(TrailPoint(x, 0, -0.3f), TrailPoint(x, 0, 0.3f));
        }
        trails.Update(40);
        ASSERT_TRUE(bed.renderer->BeginFrame());
        bed.renderer->SetViewport(Rect{0, 0, Side, Side});
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The counter runs on from earlier draws, so only the difference across Render is
        // compared.
        const auto drawsBefore = GLApi::Count(GLApi::kDrawElements);
        trails.Render();
        EXPECT_EQ(GLApi::Count(GLApi::kDrawElements), drawsBefore + 1);
        // Full brightness scales a channel by 65535 / 65536 and cuts the fraction, so 0x80, 0x40
        // and 0x20 arrive as 0x7F, 0x3F and 0x1F.
        EXPECT_TRUE(Near(ReadPixel(16, 16), {0x7F, 0x3F, 0x1F, AnyAlpha}, 3));
        EXPECT_TRUE(Near(ReadPixel(16, 2), {0, 0, 0, AnyAlpha}, 0)) << "outside the ribbon";
        // With -1 to 1 spread over 32 pixels, the centre of column 1 lies at 1.5 / 16 - 1 =
        // -0.906, just beyond the tail pair at -0.9.
        EXPECT_TRUE(Near(ReadPixel(1, 16), {0, 0, 0, AnyAlpha}, 0)) << "past the tail";
        TempDir folder;
        const std::string path = folder.File("ribbon.png");
        ASSERT_TRUE(bed.gl.surface.WritePng(path));
        EXPECT_GT(std::filesystem::file_size(path), 0u);
        bed.renderer->EndFrame();
    }
}
