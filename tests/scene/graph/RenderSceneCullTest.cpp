// The render scene's culling and light choice against a recording renderer: a camera at the
// origin looking down -z with a 90-degree square view, near 1 and far 1000.
#include "scene/graph/CameraNode.h"
#include "scene/graph/LightNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/Renderable.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A renderable that records what the scene does with it: wants is its answer to Update, and the
// counters show how often it was drawn or told that it is hidden.
class Sphere : public Renderable {
public:
    Sphere(const Vec3& centre, float radius, bool wants = true) : wants(wants) {
        sphereCentre = centre;
        sphereRadius = radius;
    }
    bool Update() override { return wants; }
    void Render() override { ++renders; }
    void PostRender() override {}
    void OnHide() override { ++hides; }

    bool wants;
    int renders = 0;
    int hides = 0;
};

class RenderSceneCullTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(system.renderer, nullptr);
        system.renderer->viewport = {0, 0, 64, 64};
        SetSquareLens(camera, 1.0f, 1000.0f);
        scene.SetCamera(&camera);
    }
    // Members are destroyed in reverse order, so the camera goes before the system; the renderer's
    // pointer to it is cleared while both still exist.
    void TearDown() override { system.renderer->camera = nullptr; }

    RecordingSystem system;
    CameraNode camera{Vec3{}, Quat{}};
    RenderScene scene;
};

} // namespace

TEST_F(RenderSceneCullTest, SpheresAreCulledByTheFrustumAndTheDistance) {
    // A sphere is dropped for distance when distanceCull is set, its radius is within
    // maxCullRadius and its distance reaches cullDistance plus the radius. At distance 64 with
    // radius 1, a cull distance of 63 drops it and 64 keeps it; 63.5 counts as 63 and drops it
    // too.
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        // At 0 a sphere of radius 1 is already above the limit, so distance does not cull it.
        float maxCullRadius;
        float cullDistance;
        uint8_t distanceCull;
        bool drawn;
        uint8_t state;
    };
    // The distance scale is 1 at 90 degrees (the field of view is clamped to 45).
    const Case cases[] = {
        {"ahead", {0, 0, -10}, 1, 0, 999999, 1, true, Renderable::Inside},
        {"behind", {0, 0, 10}, 1, 0, 999999, 1, false, Renderable::Culled},
        {"straddling the left plane",
         {-10, 0, -10},
         1,
         0,
         999999,
         1,
         true,
         Renderable::Intersecting},
        {"far, but the cull radius is 0", {0, 0, -500}, 1, 0, 100, 1, true, Renderable::Inside},
        {"beyond the cull distance", {0, 0, -500}, 1, 10, 100, 1, false, Renderable::Culled},
        // 64 is a power of 4, where the approximate root is exact.
        {"exactly at cull distance + radius", {0, 0, -64}, 1, 10, 63, 1, false, Renderable::Culled},
        {"a unit short of it", {0, 0, -64}, 1, 10, 64, 1, true, Renderable::Inside},
        // The cull distance is taken as a whole number.
        {"a fraction short of it", {0, 0, -64}, 1, 10, 63.5f, 1, false, Renderable::Culled},
        {"not distance-cullable", {0, 0, -500}, 1, 10, 100, 0, true, Renderable::Inside},
        {"radius above the cull radius", {0, 0, -500}, 20, 10, 100, 1, true, Renderable::Inside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sphere sphere(c.centre, c.radius);
        sphere.distanceCull = c.distanceCull;
        scene.maxCullRadius = c.maxCullRadius;
        scene.cullDistance = c.cullDistance;
        scene.AddRenderable(&sphere);
        scene.Render();
        EXPECT_EQ(sphere.renders, c.drawn ? 1 : 0);
        EXPECT_EQ(sphere.cullState, c.state);
        // The sphere lives for one pass of the loop, so it leaves the scene before it is destroyed
        // and the next case is drawn alone.
        scene.RemoveRenderable(&sphere);
    }
    // Each Render flushes the renderer once, even when its single sphere was culled.
    EXPECT_EQ(system.renderer->flushCount, static_cast<int>(std::size(cases)));
}

TEST_F(RenderSceneCullTest, ARenderableThatDoesNotWantDrawingKeepsItsCullState) {
    Sphere sphere({0, 0, 10}, 1, false);
    // At z = 10 the sphere is behind the camera and a frustum test would mark it Culled. The old
    // state surviving shows that a false Update ends the work before that test.
    sphere.cullState = Renderable::Intersecting;
    scene.AddRenderable(&sphere);
    scene.Render();
    EXPECT_EQ(sphere.cullState, Renderable::Intersecting);
    EXPECT_EQ(sphere.renders, 0);
}

TEST_F(RenderSceneCullTest, TheBoxRefinesAnIntersectingSphere) {
    // The sphere straddles the left plane; its box lies wholly outside or wholly inside.
    Sphere outside({-11, 0, -10}, 2);
    // At depth 10 the left plane is at x = -10. The centre at x = -11 is about 0.7 from the plane,
    // less than the radius of 2, so the sphere alone would be Intersecting and the box decides.
    outside.boxCull = 1;
    outside.boundsMin = {-11.5f, -0.5f, -10.5f};
    outside.boundsMax = {-10.5f, 0.5f, -9.5f};
    Sphere inside({-9, 0, -10}, 2);
    inside.boxCull = 1;
    inside.boundsMin = {-8.5f, -0.5f, -10.5f};
    // The box reaches out to x = -8.5 at most, while even at its nearest depth of 9.5 the view
    // extends to -9.5, so it is wholly inside.
    inside.boundsMax = {-8.2f, 0.5f, -9.5f};
    scene.AddRenderable(&outside);
    scene.AddRenderable(&inside);
    scene.Render();
    EXPECT_EQ(outside.cullState, Renderable::Culled);
    EXPECT_EQ(outside.renders, 0);
    EXPECT_EQ(inside.cullState, Renderable::Inside);
    EXPECT_EQ(inside.renders, 1);
}

TEST_F(RenderSceneCullTest, LightsReachTheRendererByBucketLimitAndDistance) {
    // The main scene's limits: six from bucket 0, none from bucket 1, two from bucket 2.
    scene.lightLimits = {6, 0, 2};
    // The scene is given raw pointers, so each light is allocated on its own and keeps its address
    // when the vector grows.
    std::vector<std::unique_ptr<LightNode>> lights;
    const struct {
        int32_t type;
        Vec3 position;
        float range;
    } specs[] = {
        {1, {0, 0, -5}, 50},  // near, in view
        {3, {0, 0, -300}, 0}, // type 3: distance 0
        {1, {0, 0, -2}, 50},  // nearest point light
        {2, {0, 0, -400}, 0}, // directional: distance 0
        {1, {0, 0, 500}, 10}, // behind the camera: culled
    };
    for (const auto& s : specs) {
        lights.push_back(std::make_unique<LightNode>(s.position, Quat{}));
        lights.back()->description.type = s.type;
        lights.back()->description.range = s.range;
        scene.AddLight(lights.back().get());
    }
    scene.Render();
    // A reference to the renderer's own list, so after each later Render it shows the new
    // selection.
    const std::vector<LightDescription>& passed = system.renderer->lights;
    // Four lights survive culling but two are passed on. No bucket has been set, so new lights
    // start in bucket 2, whose limit is 2.
    ASSERT_EQ(passed.size(), 2u);
    // Both chosen lights have distance 0 and may come in either order; they go ahead of the point
    // light at distance 2.
    EXPECT_TRUE(passed[0].type == 2 || passed[0].type == 3);
    EXPECT_TRUE(passed[1].type == 2 || passed[1].type == 3);
    EXPECT_EQ(lights[4]->cullState, Renderable::Culled);
    // The wide tolerance allows for the approximate square root.
    EXPECT_NEAR(lights[2]->viewDistance, 2.0f, 0.2f);

    // Bucket 0 is served first; a limit of 0 skips bucket 1 whatever its lights.
    lights[0]->bucket = 0;
    // This puts the nearest point light in the bucket with limit 0. Three lights remain: the one
    // in bucket 0 and the two at distance 0 in bucket 2.
    lights[2]->bucket = 1;
    scene.Render();
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[0].position.z, -5.0f);
    lights[2]->enabled = 0; // a disabled light is never collected
    // Bucket 1 may now pass eight lights, but its single light is disabled, and bucket 2 is shut,
    // which leaves the light in bucket 0.
    scene.lightLimits = {6, 8, 0};
    scene.Render();
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].position.z, -5.0f);
}

TEST_F(RenderSceneCullTest, TheRenderersLightCountCapsTheTotal) {
    system.renderer->maxLights = 3;
    std::vector<std::unique_ptr<LightNode>> lights;
    for (int i = 0; i < 6; i++) {
        lights.push_back(std::make_unique<LightNode>(Vec3{0, 0, -1.0f - i}, Quat{}));
        // Spreads the six lights evenly, two to a bucket, so the cap of 3 has to hold across
        // buckets.
        lights.back()->bucket = static_cast<uint8_t>(i % 3);
        scene.AddLight(lights.back().get());
    }
    scene.Render();
    EXPECT_EQ(system.renderer->lights.size(), 3u);
    // Lights are indexed in the order they were added, and an index past the end gives null.
    EXPECT_EQ(scene.GetLight(5), lights[5].get());
    EXPECT_EQ(scene.GetLight(6), nullptr);
}

TEST_F(RenderSceneCullTest, ALightMovedWithoutTurningKeepsItsDirection) {
    scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, true);
    // A quarter turn about z takes the forward axis (0, -1, 0) to (-1, 0, 0), which reversed is
    // (1, 0, 0).
    LightNode light({1, 2, 3}, Quat{0, 0, 0.70710678f, 0.70710678f});
    light.UpdateTransform();
    const Vec3 direction = light.description.direction;
    EXPECT_NEAR(direction.x, 1.0f, 1e-5f); // the scene's forward turned, then reversed
    EXPECT_EQ(light.description.position.z, 3.0f);
    light.description.direction = {9, 9, 9}; // marks a direction that is not rebuilt
    // Changes the position but not the rotation, so the next UpdateTransform copies the new
    // position and leaves the marked direction alone.
    light.SetPosition({4, 5, 6});
    light.UpdateTransform();
    EXPECT_EQ(light.description.direction.x, 9.0f);
    EXPECT_EQ(light.description.position.x, 4.0f);
    EXPECT_EQ(light.description.position.z, 6.0f);
}

TEST_F(RenderSceneCullTest, TheNearestBakedLightShadesByDistance) {
    Sphere sphere({0, 0, 0}, 1);
    EXPECT_EQ(scene.FindNearestLightData(sphere), nullptr);
    LightDescription far, near, outOfRange;
    far.position = {8, 0, 0};
    far.range = 16;
    near.position = {0, 4, 0};
    near.range = 8;
    outOfRange.position = {1, 0, 0};
    // At distance 1 this light is the closest of the three, but its range of 0.5 does not reach
    // the sphere, so it must be passed over.
    outOfRange.range = 0.5f;
    for (LightDescription* d : {&far, &near, &outOfRange}) {
        d->ambient = {1, 0.5f, 0};
        scene.AddLightData(*d);
    }
    const LightDescription* found = scene.FindNearestLightData(sphere);
    ASSERT_NE(found, nullptr);
    // The position tells which light was found; the shading could not, since the far light would
    // also give (16 - 8) / 16 = 0.5.
    EXPECT_EQ(found->position.y, 4.0f);
    EXPECT_FLOAT_EQ(found->diffuse.x, 0.5f); // (8 - 4) / 8
    // The same factor of 0.5 applied to the ambient green of 0.5.
    EXPECT_FLOAT_EQ(found->diffuse.y, 0.25f);
    scene.ClearLightData();
    EXPECT_EQ(scene.FindNearestLightData(sphere), nullptr);
}

TEST_F(RenderSceneCullTest, HidingAndViewPosition) {
    Sphere a({0, 0, -5}, 1), b({0, 0, -5}, 1);
    scene.AddRenderable(&a);
    scene.AddRenderable(&b);
    // Tells both renderables once without making them invisible, which is why the first
    // SetVisible(false) below still counts as a change and brings a to 2.
    scene.NotifyAllHidden();
    a.SetVisible(false);
    a.SetVisible(false); // already hidden: told once
    EXPECT_EQ(a.hides, 2);
    EXPECT_EQ(b.hides, 1);
    camera.SetPosition({1, 2, 3});
    // The view position is taken from the camera when the scene renders.
    scene.Render();
    EXPECT_EQ(scene.GetViewPosition().y, 2.0f);
    const Vec3 fixed{7, 8, 9};
    scene.SetViewPosition(&fixed);
    EXPECT_EQ(scene.GetViewPosition().x, 7.0f);
    // Null lifts the fixed position, and the camera's is back without another Render.
    scene.SetViewPosition(nullptr);
    EXPECT_EQ(scene.GetViewPosition().x, 1.0f);
}

TEST(RenderSceneCurrentTest, ADestroyedCurrentSceneIsNotCurrent) {
    auto main = std::make_unique<RenderScene>();
    {
        RenderScene aim;
        // Constructing a scene makes it current, so aim has displaced main here.
        EXPECT_EQ(RenderScene::GetCurrent(), &aim);
        RenderScene::SetCurrent(main.get()); // the caller restores the main scene
        aim.Render();                        // rendering makes a scene current
        EXPECT_EQ(RenderScene::GetCurrent(), &aim);
    }
    // Destroying the current scene leaves none current; it does not fall back to main, which still
    // exists.
    EXPECT_EQ(RenderScene::GetCurrent(), nullptr);
    main.reset();
    EXPECT_EQ(RenderScene::GetCurrent(), nullptr);
}
