#include "scene/graph/CameraNode.h"

#include "scene/graph/RenderScene.h"

#include "render/driver/MatrixRecord.h"
#include "render/driver/Rect.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

namespace {

// Looks down -z from (0, 0, 10): the view moves the world by -10 along z, and the projection
// (row vectors) gives w = -z of the view point and x, y unscaled.
CameraNode LookingDownZ() {
    CameraNode camera;
    camera.worldPosition = {0.0f, 0.0f, 10.0f};
    camera.view.m[14] = -10.0f;
    camera.projection.m[11] = -1.0f;
    camera.projection.m[15] = 0.0f;
    return camera;
}

class CameraNodeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.IsValid()) << bed.Error(); }
    TechniqueTestBed bed;
};

} // namespace

TEST_F(CameraNodeTest, UpdateMakesItTheRenderersCameraWithItsViewAndProjection) {
    CameraNode camera = LookingDownZ();
    camera.Update();
    EXPECT_EQ(bed.renderer->camera, &camera);
    const MatrixRecord* view = bed.renderer->GetMatrixRecord(1);
    const MatrixRecord* projection = bed.renderer->GetMatrixRecord(2);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(view->matrix.m[14], -10.0f);
    EXPECT_EQ(projection->matrix.m[11], -1.0f);
    EXPECT_EQ(projection->matrix.m[15], 0.0f);
    EXPECT_EQ(camera.GetWorldPosition().z, 10.0f);
    bed.renderer->camera = nullptr;
}

TEST_F(CameraNodeTest, WorldPointsProjectIntoTheViewportUnlessBehindTheCamera) {
    bed.renderer->SetViewport({10, 20, 42, 84}); // 32 wide, 64 high
    const CameraNode camera = LookingDownZ();
    const struct {
        Vec3 world;
        bool seen;
        float x, y;
    } cases[] = {
        {{0, 0, 5}, true, 26, 52},   // straight ahead: the centre
        {{1, 1, 9}, true, 42, 20},   // the top right corner
        {{-2, -2, 8}, true, 10, 84}, // the bottom left corner
        {{0, 0, 10}, false, 0, 0},   // in the camera's plane: w = 0
        {{0, 0, 20}, false, 0, 0},   // behind
    };
    for (const auto& c : cases) {
        ScreenPoint screen;
        EXPECT_EQ(camera.WorldToScreen(c.world, screen), c.seen) << c.world.z;
        if (!c.seen) continue;
        EXPECT_FLOAT_EQ(screen.x, c.x) << c.world.z;
        EXPECT_FLOAT_EQ(screen.y, c.y) << c.world.z;
    }
}

TEST(CameraNodeAxesTest, TheForwardAxisIsTheScenesForwardRotatedByTheCamera) {
    const CameraNode alone;
    EXPECT_EQ(alone.GetWorldForward().y, 0.0f); // no current scene: no axes

    RenderScene scene;
    scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, true);
    const struct {
        Quat rotation;
        Vec3 forward;
    } cases[] = {
        {{0, 0, 0, 1}, {0, -1, 0}},                     // unrotated: the scene's forward
        {{0, 0.70710678f, 0.70710678f, 0}, {0, 0, -1}}, // the level camera's start: down
        {{0, 0, 0.70710678f, 0.70710678f}, {-1, 0, 0}}, // a quarter turn about z
    };
    for (const auto& c : cases) {
        const CameraNode camera({1, 2, 3}, c.rotation);
        const Vec3 forward = camera.GetWorldForward();
        EXPECT_NEAR(forward.x, c.forward.x, 1e-5f);
        EXPECT_NEAR(forward.y, c.forward.y, 1e-5f);
        EXPECT_NEAR(forward.z, c.forward.z, 1e-5f);
        EXPECT_EQ(camera.GetWorldPosition().z, 3.0f);
    }
    CameraNode camera;
    EXPECT_FLOAT_EQ(camera.fieldOfView, 0.7853982f);
    EXPECT_FLOAT_EQ(camera.GetAspectRatio(), 4.0f / 3.0f);
    camera.SetAspectRatio(1.5f);
    EXPECT_EQ(camera.GetAspectRatio(), 1.5f);
}
