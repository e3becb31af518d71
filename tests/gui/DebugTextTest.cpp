// The scene's debug labels drawn through the hooks the 2D layer installs: the text in the
// 480-unit space with font 3, its dark box on Mesa, and 3D points projected through the scene
// camera the installer names.
#include "gui/DebugText.h"

#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/DebugDrawHelpers.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int Size = 32;

// The camera the game would name: the test's own scene camera.
CameraNode camera;
const CameraNode* TestCamera() {
    return &camera;
}

class DebugTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->LoadOwnTechnique("_primitive.xml");
        bed.renderer->SetViewport({0, 0, Size, Size});
        // Looks down -z: clip w = -z, so points with z > 0 are behind it.
        camera.viewProjectionMatrix.m[4 * 2 + 3] = -1.0f;
        camera.viewProjectionMatrix.m[15] = 0.0f;
    }
    void TearDown() override { RemoveDebugTextHooks(); }

    TechniqueTestBed bed{};
    TextRenderer texts;
};

} // namespace

TEST_F(DebugTextTest, LabelsDrawNothingWithoutTheHooks) {
    DebugDrawText2D(10, 10, "fps");
    Vec3 point{0, 0, -5};
    DebugDrawText3D(point, "here");
    EXPECT_TRUE(texts.GetDrawnTexts().empty());
    EXPECT_EQ(point.z, -5.0f); // not projected either
}

TEST_F(DebugTextTest, TwoDimensionalLabelDrawsAtHalfTheVirtualPointOverADarkBox) {
    InstallDebugTextHooks(TestCamera);
    bed.renderer->BeginFrame();
    bed.renderer->FillRect({0, 0, Size, Size}, 0xFFFFFFFFu);
    DebugDrawText2D(16, 16, "60 fps");
    DebugDrawText2D(5, 7, nullptr); // nothing
    const auto& drawn = texts.GetDrawnTexts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "60 fps");
    EXPECT_EQ(drawn[0].x, 8);
    EXPECT_EQ(drawn[0].y, 8);
    EXPECT_EQ(drawn[0].anchor, 1);
    EXPECT_EQ(drawn[0].font, 3);
    // 0xB2000000 over white: 255 x (1 - 0.7).
    EXPECT_TRUE(Near(ReadPixel(16, Size - 1 - 16), {77, 77, 77, AnyAlpha}, 8));
    EXPECT_TRUE(Near(ReadPixel(16, Size - 1 - 2), {255, 255, 255, AnyAlpha}, 8)); // above it
    bed.renderer->EndFrame();
}

TEST_F(DebugTextTest, ThreeDimensionalLabelsProjectInPlaceAndSkipPointsBehind) {
    InstallDebugTextHooks(TestCamera);
    Vec3 front{0, 0, -5};
    DebugDrawText3D(front, "front");
    EXPECT_FLOAT_EQ(front.x, Size / 2); // the caller's vector holds the screen point
    EXPECT_FLOAT_EQ(front.y, Size / 2);
    Vec3 behind{0, 0, 5};
    DebugDrawText3D(behind, "behind");
    const auto& drawn = texts.GetDrawnTexts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "front");
    EXPECT_EQ(drawn[0].x, Size / 4);
    EXPECT_EQ(drawn[0].y, Size / 4);
}
