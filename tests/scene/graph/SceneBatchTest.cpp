/*
 * Places box and grid models before a fixed camera, renders whole frames, then checks the vertices
 * the batch merged and the GL draw calls it cost. Shadow puts a new instance in the batch,
 * DrawFrame runs the scene, and the batch's getters then tell what that frame gathered. The batch
 * takes part as one of the scene's renderables, so SetUp makes the scene current before it builds
 * the batch, and TearDown drops the batch first.
 */
#include "scene/graph/SceneBatch.h"

#include "platform/AndroidLog.h"
#include "render/driver/GLApi.h"
#include "render/driver/RenderItem.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/TechniqueTestBed.h"

#include <string>
#include <vector>

namespace {

// Six faces with four vertices and two triangles each: 6 * 4 = 24 and 6 * 2 * 3 = 36. The expected
// batch sizes are multiples of these.
constexpr uint32_t BoxVertices = 24;
constexpr uint32_t BoxIndices = 36;

// One group on the root node: a box of half size 0.5 (24 vertices, 36 indices).
ModelDescription Blob() {
    return MakeSingleMeshModel(MakeBoxSubMesh({0, 0, 0}, {0.5f, 0.5f, 0.5f}), "blob");
}

// A flat grid of 100 x 100 cells: 10,201 vertices.
ModelDescription Grid() {
    return MakeSingleMeshModel(MakeGridSubMesh(100, 100, 0.01f), "blob");
}

// Shadow models batched in the scene of a camera at the origin that looks down -z, drawn by
// the engine's renderer on Mesa with the game's techniques.
class SceneBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        bed.renderer->SetViewport({0, 0, 32, 32});
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
        for (const auto& [name, model] : {std::pair{"blob.zor", Blob()}, {"grid.zor", Grid()}}) {
            const std::vector<uint8_t> bytes = WriteModel(model);
            bed.Write(name, std::string(bytes.begin(), bytes.end()));
        }
        batch = std::make_unique<SceneBatch>();
    }
    // GoogleTest runs this even when the ASSERT in SetUp fails, hence the check on the renderer.
    // The bed is the first member and so is destroyed last: without the reset its renderer would
    // still point to a camera that is gone.
    void TearDown() override {
        batch.reset();
        RenderScene::SetCurrent(nullptr);
        if (bed.renderer) bed.renderer->camera = nullptr;
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    // Returns null, with nothing added, when the instance can't be created. Each call also hands
    // the batch the new model's first material, so the latest one stands for the whole batch.
    ModelInstance* Shadow(const Vec3& at, const char* name = "blob.zor") {
        ModelInstance* shadow = ModelManager::GetInstance()->CreateInstance(PooledString(name));
        if (!shadow) return nullptr;
        shadow->GetNode(0)->SetPosition(at);
        batch->SetMaterial(shadow->GetMaterial(0));
        batch->Add(shadow);
        return shadow;
    }
    // The draw calls of one frame.
    uint32_t DrawFrame() {
        // The GL counters run on from frame to frame, so a frame's cost is the difference. Both
        // kinds of draw call are summed.
        const uint32_t before =
            GLApi::Count(GLApi::kDrawElements) + GLApi::Count(GLApi::kDrawArrays);
        bed.renderer->BeginFrame();
        scene.Render();
        bed.renderer->EndFrame();
        return GLApi::Count(GLApi::kDrawElements) + GLApi::Count(GLApi::kDrawArrays) - before;
    }

    TechniqueTestBed bed;
    CameraNode camera;
    RenderScene scene;
    std::unique_ptr<SceneBatch> batch;
};

TEST_F(SceneBatchTest, TwoShadowsNearTheCameraAreOneDrawCallInWorldSpace) {
    ASSERT_EQ(SceneBatch::GetInstance(), batch.get());
    ASSERT_NE(Shadow({0, 0, -10}), nullptr);
    ASSERT_NE(Shadow({2, 0, -10}), nullptr);
    EXPECT_EQ(DrawFrame(), 1u);
    ASSERT_EQ(batch->GetVertexCount(), 2 * BoxVertices);
    ASSERT_EQ(batch->GetIndexCount(), 2 * BoxIndices);
    // 40 bytes per vertex and two per index: 48 * 40 + 72 * 2 = 2064.
    EXPECT_EQ(batch->GetSubmittedBytes(), 2 * BoxVertices * (16 + 16 + 8) + 2 * BoxIndices * 2);
    // The second box's vertices are the first's moved by 2 in x, its indices rebased onto them.
    for (uint32_t v = 0; v < BoxVertices; ++v) {
        const float* a = batch->GetPosition(v);
        const float* b = batch->GetPosition(BoxVertices + v);
        // The box reaches 0.5 to each side of its centre, so z must be -9.5 or -10.5; the sign of
        // the offset picks which one to expect.
        EXPECT_NEAR(a[2], -10.0f + (a[2] > -10.0f ? 0.5f : -0.5f), 1e-5f);
        EXPECT_NEAR(b[0] - a[0], 2.0f, 1e-5f);
        EXPECT_NEAR(b[1], a[1], 1e-5f);
        EXPECT_NEAR(b[2], a[2], 1e-5f);
    }
    // The arrays are rebuilt each frame, not appended to.
    EXPECT_EQ(DrawFrame(), 1u);
    EXPECT_EQ(batch->GetVertexCount(), 2 * BoxVertices);
}

// View culling and the distance limit are separate: the model at z = -40 is still Inside the view
// yet adds no vertices. The straddling box spans x from -4.64 to -3.64 and is merged whole, with
// all 24 vertices.
TEST_F(SceneBatchTest, OnlyVisibleShadowsInViewAndWithinThirtyUnitsAreMerged) {
    struct Case {
        const char* what;
        Vec3 at;
        bool visible;
        uint32_t vertices;
        uint8_t cullState;
    } cases[] = {
        {"in front", {0, 0, -10}, true, BoxVertices, Renderable::Inside},
        {"straddling the left plane",
         {-4.14f, 0, -10},
         true,
         BoxVertices,
         Renderable::Intersecting},
        {"behind the camera", {0, 0, 10}, true, 0, Renderable::Culled},
        {"farther than 30 units", {0, 0, -40}, true, 0, Renderable::Inside},
        {"hidden", {0, 0, -10}, false, 0, Renderable::Inside},
    };
    for (const Case& k : cases) {
        ModelInstance* shadow = Shadow(k.at);
        ASSERT_NE(shadow, nullptr);
        shadow->SetVisible(k.visible);
        EXPECT_EQ(DrawFrame(), k.vertices ? 1u : 0u) << k.what;
        EXPECT_EQ(batch->GetVertexCount(), k.vertices) << k.what;
        EXPECT_EQ(shadow->cullState, k.cullState) << k.what;
        // Leaves the batch before the instance is destroyed, so that the batch holds no pointer to
        // it and the next case starts empty.
        batch->Remove(shadow);
        ModelManager::GetInstance()->DestroyInstance(shadow);
    }
    // Nothing registered: nothing drawn.
    EXPECT_EQ(DrawFrame(), 0u);
}

// The entries go from shadow, other, shadow to other, shadow. Taking each model's own x off its
// first vertex leaves the same box corner twice; in the opposite order the two results would
// differ by 2.
TEST_F(SceneBatchTest, RemovingAShadowAddedTwiceRemovesItsFirstEntryOnly) {
    ModelInstance* shadow = Shadow({0, 0, -10});
    ModelInstance* other = Shadow({1, 0, -10});
    batch->Add(shadow);
    EXPECT_EQ(batch->GetInstanceCount(), 3u);
    DrawFrame();
    EXPECT_EQ(batch->GetVertexCount(), 3 * BoxVertices);
    batch->Remove(shadow);
    EXPECT_EQ(batch->GetInstanceCount(), 2u);
    DrawFrame();
    EXPECT_EQ(batch->GetVertexCount(), 2 * BoxVertices);
    // The other model comes first now: its vertices lead.
    EXPECT_NEAR(batch->GetPosition(0)[0] - other->GetNode(0)->GetPosition().x,
                batch->GetPosition(BoxVertices)[0] - shadow->GetNode(0)->GetPosition().x, 1e-5f);
    batch->Remove(nullptr);
    EXPECT_EQ(batch->GetInstanceCount(), 2u);
}

TEST_F(SceneBatchTest, MergingStopsBeforeTheSixteenBitIndicesWouldWrap) {
    constexpr uint32_t GridVertices = 101 * 101;
    for (int i = 0; i < 7; ++i) ASSERT_NE(Shadow({0.1f * float(i), 0, -5}, "grid.zor"), nullptr);
    // Drops what was logged while the models were loaded, so that only the frame's own message
    // counts.
    AndroidLogClearCapture();
    EXPECT_EQ(DrawFrame(), 1u);
    // Six grids fit (61,206 vertices); the seventh would pass 65,536 and is left out whole.
    EXPECT_EQ(batch->GetVertexCount(), 6 * GridVertices);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "Scene batch"));
    AndroidLogClearCapture();
    DrawFrame();
    EXPECT_EQ(batch->GetVertexCount(), 6 * GridVertices);
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "Scene batch")) << "logged once";
}

// The count falls by one because the batch was itself a renderable of the scene. TearDown's reset
// then finds an empty pointer and does nothing.
TEST_F(SceneBatchTest, TheBatchLeavesItsSceneAndClearsItsInstance) {
    const size_t withBatch = scene.GetRenderableCount();
    batch.reset();
    EXPECT_EQ(scene.GetRenderableCount(), withBatch - 1);
    EXPECT_EQ(SceneBatch::GetInstance(), nullptr);
}

} // namespace
