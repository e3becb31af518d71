// The render scene's frame on Mesa: the camera is applied, the scene's lights reach the
// renderer up to its maximum, every renderable submits and the queue is flushed.
#include "scene/graph/RenderScene.h"

#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/Material.h"
#include "render/driver/RenderItem.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/LightNode.h"
#include "scene/graph/Renderable.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int Side = 32;

// The material colour over positions given in clip space before the camera.
const char* const Flat = R"(<technique name="Flat"><pass name="p">
  <uniforms><var name="u_wvp" val="matrix.worldViewProj"/><var name="u_color" val="material.color"/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <renderstate><culling val="false"/><depthTest val="false"/><depthWrite val="false"/></renderstate>
  <shader><vshader>attribute vec4 a_position; uniform mat4 u_wvp;
    void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
  <fshader>precision mediump float; uniform vec4 u_color; void main() { gl_FragColor = u_color; }</fshader>
  </shader></pass></technique>)";

// The left half of the screen (x y z w per vertex), drawn as a strip.
const float LeftHalf[16] = {-1, -1, 0, 1, 0, -1, 0, 1, -1, 1, 0, 1, 0, 1, 0, 1};

// Submits one render item per frame, when it wants to be drawn, and counts the frames.
class QuadRenderable : public Renderable {
public:
    explicit QuadRenderable(Renderer*& renderer) : renderer(renderer) {}
    bool Update() override {
        ++updateCount;
        return wantsDrawing;
    }
    void Render() override {
        renderer->Submit(item);
        ++submitCount;
    }
    void PostRender() override { postRenderCount = submitCount; }

    Renderer*& renderer;
    RenderItem* item = nullptr;
    bool wantsDrawing = true;
    int updateCount = 0;
    int submitCount = 0;
    int postRenderCount = 0;
};

using Pixel = std::array<int, 4>;
// Each frame starts from a cleared screen.
constexpr Pixel Cleared{0, 0, 0, 0};
constexpr Pixel Red{255, 0, 0, 255};

Pixel ReadPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        renderer = bed.renderer;
        baseRenderer = renderer;
        renderer->SetViewport({0, 0, Side, Side});
        bed.Write("flat.xml", Flat);
        material.SetTechniqueByName(PooledString("flat"));
        material.color = 0xFFFF0000u;
        geometry.reset(renderer->CreateGeometryBuffer(1, 0, 0, 0, 0));
        geometry->attributeMask = GeometryBuffer::Positions;
        geometry->vertexCount = 4;
        geometry->drawCount = 4;
        geometry->topology = GeometryBuffer::Strip;
        geometry->SetPositions(LeftHalf);
        geometry->Build();
        item.reset(renderer->CreateRenderItem());
        item->SetMaterial(&material);
        item->SetGeometry(geometry.get());
        // One viewport pixel per 1/16 unit: the clip square is one world square.
        camera.SetOrthographic(true, Side / 2.0f);
        scene.SetCamera(&camera);
        quad.sphereCentre = {-0.5f, 0.0f, -2.0f}; // in front of the orthographic camera
        scene.AddRenderable(&quad);
    }
    void TearDown() override { renderer->camera = nullptr; }

    void DrawFrame() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->BeginFrame();
        scene.Render();
        renderer->EndFrame();
    }

    TechniqueTestBed bed;
    GLES2Renderer* renderer = nullptr;
    Renderer* baseRenderer = nullptr;
    Material material;
    std::unique_ptr<GeometryBuffer> geometry;
    std::unique_ptr<RenderItem> item;
    QuadRenderable quad{baseRenderer};
    CameraNode camera;
    RenderScene scene;
};

} // namespace

TEST_F(RenderSceneTest, RenderAppliesTheCameraThenSubmitsAndFlushes) {
    quad.item = item.get();
    // The camera stands one unit along -x: the left half lands on the right.
    camera.SetPosition({-1.0f, 0.0f, 0.0f});
    DrawFrame();
    EXPECT_EQ(renderer->camera, &camera);
    EXPECT_EQ(quad.submitCount, 1);
    EXPECT_EQ(quad.postRenderCount, 1);
    EXPECT_FALSE(item->queued); // flushed
    EXPECT_EQ(ReadPixel(28, 16), Red);
    EXPECT_EQ(ReadPixel(4, 16), Cleared);

    // Without the camera's move the quad draws where it is.
    camera.SetPosition({0.0f, 0.0f, 0.0f});
    DrawFrame();
    EXPECT_EQ(quad.submitCount, 2);
    EXPECT_EQ(ReadPixel(4, 16), Red);
    EXPECT_EQ(ReadPixel(28, 16), Cleared);
}

TEST_F(RenderSceneTest, OnlyVisibleRenderablesThatWantDrawingRender) {
    quad.item = item.get();
    const struct {
        uint8_t visible;
        bool wants;
        int updates, submits;
        bool drawn;
    } frames[] = {
        {1, true, 1, 1, true},
        {1, false, 2, 1, false}, // asked, then left out
        {0, true, 2, 1, false},  // invisible: not even asked
        {1, true, 3, 2, true},
    };
    for (const auto& frame : frames) {
        quad.visible = frame.visible;
        quad.wantsDrawing = frame.wants;
        DrawFrame();
        EXPECT_EQ(quad.updateCount, frame.updates);
        EXPECT_EQ(quad.submitCount, frame.submits);
        EXPECT_EQ(quad.postRenderCount, frame.submits);
        EXPECT_EQ(ReadPixel(4, 16), frame.drawn ? Red : Cleared);
    }
}

TEST_F(RenderSceneTest, ARemovedRenderableNoLongerSubmits) {
    quad.item = item.get();
    scene.AddRenderable(&quad); // once only
    DrawFrame();
    EXPECT_EQ(quad.submitCount, 1);
    EXPECT_EQ(scene.GetRenderableCount(), 1u);
    scene.RemoveRenderable(&quad);
    DrawFrame();
    EXPECT_EQ(quad.submitCount, 1);
    EXPECT_EQ(ReadPixel(4, 16), Cleared);
}

TEST_F(RenderSceneTest, EachFrameStartsTheLightsAgainUpToTheRenderersMaximum) {
    quad.item = item.get();
    std::vector<LightNode> lights(MaxLights + 3);
    for (LightNode& light : lights) scene.AddLight(&light);
    DrawFrame();
    EXPECT_EQ(renderer->Lights().AddedCount(), MaxLights);

    for (size_t i = 2; i < lights.size(); ++i) scene.RemoveLight(&lights[i]);
    DrawFrame();
    EXPECT_EQ(renderer->Lights().AddedCount(), 2);
}

TEST(RenderSceneInstanceTest, TheNewestSceneIsCurrentUntilItGoes) {
    EXPECT_EQ(RenderScene::GetInstance(), nullptr);
    {
        RenderScene scene;
        EXPECT_EQ(RenderScene::GetInstance(), &scene);
        EXPECT_EQ(scene.GetRightAxis().x, 1.0f); // forward +y, up +z, right-handed
        EXPECT_EQ(scene.lightLimits[2], RenderScene::NoLightLimit);
        scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, true);
        EXPECT_EQ(scene.GetUpAxis().z, 1.0f);
        EXPECT_EQ(scene.GetForwardAxis().y, -1.0f);
        EXPECT_EQ(scene.GetRightAxis().x, -1.0f);
        scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, false);
        EXPECT_EQ(scene.GetRightAxis().x, 1.0f);
        EXPECT_FALSE(scene.IsRightHanded());
        scene.Render(); // no renderer: nothing to do
    }
    EXPECT_EQ(RenderScene::GetInstance(), nullptr);
}
