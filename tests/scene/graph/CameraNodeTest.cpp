#include "scene/graph/CameraNode.h"

#include "render/driver/GpuStateCache.h"
#include "scene/graph/RenderScene.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A camera at (0, 0, 10) looking down -z with a 90-degree square view: a point at depth d
// (below the camera) reaches the viewport's edge at d units off the axis.
class CameraNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(system.renderer, nullptr);
        system.renderer->viewport = {0, 0, 32, 64};
        SetSquareLens(camera, 1.0f, 100.0f);
        camera.Update();
    }
    void TearDown() override { system.renderer->camera = nullptr; }

    RecordingSystem system;
    CameraNode camera{Vec3{0, 0, 10}, Quat{}};
};

} // namespace

TEST_F(CameraNodeTest, UpdateHandsTheRendererItsOrientedMatricesAndItself) {
    RecordingRenderer& renderer = *system.renderer;
    EXPECT_EQ(renderer.camera, &camera);
    EXPECT_EQ(renderer.matrices[1].matrix.m[14], -10.0f);
    EXPECT_EQ(renderer.matrices[2].matrix.m[11], -1.0f);
    EXPECT_EQ(renderer.matrices[2].matrix.m[15], 0.0f);
    EXPECT_EQ(camera.GetWorldPosition().z, 10.0f);
    EXPECT_NEAR(camera.horizontalFieldOfView, QuarterTurn, 1e-5f);
    // The projection is built once; the view at every update.
    renderer.orientedKinds.clear();
    camera.Update();
    EXPECT_EQ(renderer.orientedKinds, std::vector<int>{1});
}

TEST_F(CameraNodeTest, WorldPointsProjectIntoTheViewportAndUnprojectBack) {
    const struct {
        Vec3 world;
        bool seen;
        float x, y;
    } cases[] = {
        {{0, 0, 5}, true, 16, 32},     // straight ahead: the centre
        {{1, 1, 9}, true, 32, 0},      // the top right corner
        {{-2, -2, 8}, true, 0, 64},    // the bottom left corner
        {{1.5f, -3, 4}, true, 20, 48}, // inside
        {{0, 0, 20}, false, 0, 0},     // behind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world.z);
        Vec3 screen;
        ASSERT_EQ(camera.WorldToScreen(c.world, screen), c.seen);
        if (!c.seen) continue;
        EXPECT_NEAR(screen.x, c.x, 1e-4f);
        EXPECT_NEAR(screen.y, c.y, 1e-4f);
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_LT(screen.z, 1.0f);
        ExpectNear(camera.Unproject(screen.x, screen.y, screen.z), c.world, 1e-3f);
        ScreenPoint flat;
        EXPECT_TRUE(camera.WorldToScreen(c.world, flat));
        EXPECT_EQ(flat.x, screen.x);
    }
    // In the camera's plane w is 0: false, and out is left as it was.
    Vec3 untouched{7, 7, 7};
    EXPECT_FALSE(camera.WorldToScreen(Vec3{3, 0, 10}, untouched));
    EXPECT_EQ(untouched.x, 7.0f);
}

TEST_F(CameraNodeTest, AnInvertedDepthRangeKeepsThePixelsAndShiftsTheDepth) {
    const Vec3 points[] = {{0, 0, 5}, {1, 1, 9}, {0.5f, -3, 4}, {0, 0, -80}};
    Vec3 plain[4];
    for (int i = 0; i < 4; i++) ASSERT_TRUE(camera.WorldToScreen(points[i], plain[i]));
    const uint8_t saved = InvertedDepthFlag;
    InvertedDepthFlag = 1;
    CameraNode inverted{Vec3{0, 0, 10}, Quat{}};
    SetSquareLens(inverted, 1.0f, 100.0f);
    inverted.Update();
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        Vec3 screen;
        ASSERT_TRUE(inverted.WorldToScreen(points[i], screen));
        EXPECT_NEAR(screen.x, plain[i].x, 1e-4f);
        EXPECT_NEAR(screen.y, plain[i].y, 1e-4f);
        // The projected depth is the plain one mirrored: z' = -z, shown as z' + 1.
        const float z = 2 * plain[i].z - 1;
        EXPECT_NEAR(screen.z, -z + 1, 1e-4f);
    }
    InvertedDepthFlag = saved;
}

TEST_F(CameraNodeTest, ScreenCornersMeetTheNearAndFarPlanesCorners) {
    Vec3 ray[2];
    camera.ScreenPointToRay(ray, 0, 0);
    // The near culling plane is where clip z is 0, at depth 0.5; the far one at depth 1.
    ExpectNear(ray[0], camera.Unproject(0, 0, 0.5f), 1e-3f);
    ExpectNear(ray[1], camera.Unproject(0, 0, 1.0f), 1e-2f);
    EXPECT_LT(ray[0].x, 0.0f);
    EXPECT_GT(ray[0].y, 0.0f);
    camera.ScreenPointToRay(ray, 32, 64);
    ExpectNear(ray[0], camera.Unproject(32, 64, 0.5f), 1e-3f);
    ExpectNear(ray[1], camera.Unproject(32, 64, 1.0f), 1e-2f);
    EXPECT_GT(ray[0].x, 0.0f);
    EXPECT_LT(ray[0].y, 0.0f);
}

TEST_F(CameraNodeTest, FrustumPlanesHaveUnitNormalsAndNegativeInside) {
    const Vec3 inside{0, 0, 5}, outside{0, 0, 20};
    bool outsideSome = false;
    for (const Plane& p : camera.frustumPlanes) {
        EXPECT_NEAR(p.nx * p.nx + p.ny * p.ny + p.nz * p.nz, 1.0f, 1e-5f);
        EXPECT_LT(p.nx * inside.x + p.ny * inside.y + p.nz * inside.z + p.d, 0.0f);
        outsideSome |= p.nx * outside.x + p.ny * outside.y + p.nz * outside.z + p.d > 0.0f;
    }
    EXPECT_TRUE(outsideSome);
}

TEST(CameraNodeOrientationTest, RotatedDisplaysInvertOnlyTheOrientedAspect) {
    RecordingSystem system;
    const struct {
        int orientation;
        float oriented;
    } cases[] = {{0, 2.0f}, {1, 0.5f}, {2, 2.0f}, {3, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        system.renderer->orientation = c.orientation;
        CameraNode camera;
        camera.SetAspectRatio(2.0f);
        camera.Update();
        EXPECT_EQ(camera.aspectRatio, 2.0f);
        EXPECT_EQ(camera.orientedAspectRatio, c.oriented);
        const float t = std::tan(camera.fieldOfView / 2);
        EXPECT_FLOAT_EQ(camera.projectionMatrix.m[0], 1 / (t * 2.0f));
        EXPECT_FLOAT_EQ(camera.orientedProjectionMatrix.m[0], 1 / (t * c.oriented));
        system.renderer->camera = nullptr;
    }
}

// A display turned upside down and back: the camera's lens is the same throughout, yet each turn
// rebuilds the oriented projection, so the view does not stay upside down.
TEST(CameraNodeOrientationTest, ATurnOfTheDisplayRebuildsTheOrientedProjection) {
    RecordingSystem system;
    CameraNode camera;
    camera.SetAspectRatio(2.0f);
    camera.Update();
    for (int orientation : {2, 1, 0}) {
        SCOPED_TRACE(orientation);
        system.renderer->orientation = orientation;
        system.renderer->orientedKinds.clear();
        camera.Update();
        EXPECT_EQ(system.renderer->orientedKinds.size(), 2u) << "view and projection";
        EXPECT_EQ(camera.orientedAspectRatio, orientation == 1 ? 0.5f : 2.0f);
    }
    system.renderer->camera = nullptr;
}

// Whatever the node's rotation and the eye's frame within it, the view looks along the camera's
// forward axis with its up axis at the top.
TEST(CameraNodeAxesTest, TheViewLooksAlongTheCamerasForwardAndUpAxes) {
    RecordingSystem system;
    struct GameScene : RenderScene {
        GameScene() { SetWorldAxes({0, -1, 0}, {0, 0, 1}, true); }
    } scene;
    const Quat rotations[] = {{-0.38268343f, 0, 0, 0.92387953f},
                              {0, 0, 0.38268343f, 0.92387953f},
                              {0, 0, 1, 0},
                              {0.2f, 0.3f, 0.1f, 0.92736185f}};
    for (const Quat& q : rotations) {
        SCOPED_TRACE(q.x + 10 * q.z);
        CameraNode camera{Vec3{1, 2, 3}, q};
        // The eye's frame of the camera manager: ahead along the node's -y, up its z.
        camera.viewRotation = Quat{0.0f, 0.70710678f, 0.70710678f, 0.0f};
        camera.Update();
        const float* m = camera.viewMatrix.m;
        const Vec3 ahead{-m[2], -m[6], -m[10]}, top{m[1], m[5], m[9]};
        const Vec3 forward = camera.GetWorldForward(), up = camera.GetWorldUp();
        EXPECT_NEAR(ahead.x, forward.x, 1e-4f);
        EXPECT_NEAR(ahead.y, forward.y, 1e-4f);
        EXPECT_NEAR(ahead.z, forward.z, 1e-4f);
        EXPECT_NEAR(top.x, up.x, 1e-4f);
        EXPECT_NEAR(top.y, up.y, 1e-4f);
        EXPECT_NEAR(top.z, up.z, 1e-4f);
        system.renderer->camera = nullptr;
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
        CameraNode camera({1, 2, 3}, c.rotation);
        ExpectNear(camera.GetWorldForward(), c.forward, 1e-5f);
        camera.UpdateTransform();
        ExpectNear(camera.worldForward, c.forward, 1e-5f);
        EXPECT_EQ(camera.GetWorldPosition().z, 3.0f);
    }
    CameraNode camera;
    EXPECT_FLOAT_EQ(camera.fieldOfView, 0.7853982f);
    EXPECT_FLOAT_EQ(camera.GetAspectRatio(), 4.0f / 3.0f);
    camera.SetAspectRatio(1.5f);
    EXPECT_EQ(camera.GetAspectRatio(), 1.5f);
}

TEST(CameraNodeAxesTest, OrbitingKeepsTheTargetAheadAtTheSameDistance) {
    RenderScene scene;
    scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, true);
    CameraNode camera({0, 0, 0}, Quat{});
    const Vec3 target{0, -5, 0};
    camera.OrbitTo(0.0f, 0.0f, QuarterTurn, target);
    const Vec3 p = camera.GetPosition();
    const Vec3 f = camera.worldForward;
    const float d =
        std::sqrt((target.x - p.x) * (target.x - p.x) + (target.y - p.y) * (target.y - p.y) +
                  (target.z - p.z) * (target.z - p.z));
    EXPECT_NEAR(d, 5.0f, 1e-4f);
    ExpectNear(Vec3{p.x + 5 * f.x, p.y + 5 * f.y, p.z + 5 * f.z}, target, 1e-4f);
    EXPECT_GT(std::fabs(f.x), 0.99f); // turned a quarter away from -y
}
