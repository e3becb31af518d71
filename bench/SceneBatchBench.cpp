// Twenty blob shadows drawn on Mesa's llvmpipe, once merged by the scene batch into one upload
// and one draw call per frame, once as twenty models of their own with static buffers, each
// frame finished. The counters give the draw calls and the vertex and index bytes handed to GL
// per frame.
#include "bench/BenchSystem.h"
#include "render/driver/GLApi.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneBatch.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Side = 256;
constexpr int ShadowCount = 20;

// A flat 4 x 4 grid of half a unit a cell: 25 vertices, 96 indices.
std::vector<uint8_t> BlobModel() {
    return WriteModel(MakeSingleMeshModel(MakeGridSubMesh(4, 4, 0.5f), "shadow"));
}

BenchGlSystem& TheGlSystem() {
    static auto* system = [] {
        auto* made = new BenchGlSystem("SceneBatchBench", Side);
        if (!made->renderer) return made;
        const std::vector<uint8_t> bytes = BlobModel();
        std::ofstream out(made->folder.path + "/blob.zor", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        FileSystem::GetInstance()->RescanAll();
        return made;
    }();
    return *system;
}

// Twenty shadows on a 5 x 4 grid ten units in front of the camera.
std::vector<ModelInstance*> PlaceShadows() {
    std::vector<ModelInstance*> shadows;
    for (int i = 0; i < ShadowCount; ++i) {
        ModelInstance* shadow =
            ModelManager::GetInstance()->CreateInstance(PooledString("blob.zor"));
        if (!shadow) break;
        shadow->GetNode(0)->SetPosition({float(i % 5) - 2.0f, float(i / 5) - 1.5f, -10.0f});
        shadows.push_back(shadow);
    }
    return shadows;
}

uint32_t DrawCalls() {
    return GLApi::Count(GLApi::kDrawElements) + GLApi::Count(GLApi::kDrawArrays);
}

// A scene current for one benchmark with the camera at the origin, which looks down -z, and the
// twenty shadows; everything is given back when it goes.
struct ShadowScene {
    explicit ShadowScene(GLES2Renderer& gl) : renderer(gl) {
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
        shadows = PlaceShadows();
    }
    ~ShadowScene() {
        for (ModelInstance* shadow : shadows) scene.RemoveRenderable(shadow);
        RenderScene::SetCurrent(nullptr);
        renderer.camera = nullptr;
        ModelManager::GetInstance()->DestroyAllInstances();
        DestroyAllMeshData();
    }
    bool Ready() const { return shadows.size() == size_t(ShadowCount); }
    void DrawFrame() {
        renderer.BeginFrame();
        glClear(GL_COLOR_BUFFER_BIT);
        scene.Render();
        renderer.EndFrame();
        glFinish();
    }
    // One frame outside the measurement (buffers are built), then the measured ones; the draw
    // calls per frame.
    void Measure(benchmark::State& state) {
        DrawFrame();
        const uint32_t before = DrawCalls();
        for (auto _ : state) DrawFrame();
        state.counters["draws"] =
            benchmark::Counter(double(DrawCalls() - before), benchmark::Counter::kAvgIterations);
    }

    GLES2Renderer& renderer;
    RenderScene scene;
    CameraNode camera;
    std::vector<ModelInstance*> shadows;
};

void BM_ShadowBatchOnMesa(benchmark::State& state) {
    BenchGlSystem& gl = TheGlSystem();
    if (!gl.renderer) return state.SkipWithError("no renderer on an EGL surface");
    ShadowScene shadows(*gl.renderer);
    if (!shadows.Ready()) return state.SkipWithError("no shadow model");
    SceneBatch batch;
    for (ModelInstance* shadow : shadows.shadows) batch.Add(shadow);
    batch.SetMaterial(shadows.shadows[0]->GetMaterial(0));
    shadows.Measure(state);
    state.counters["bytes"] = double(batch.GetSubmittedBytes());
}
BENCHMARK(BM_ShadowBatchOnMesa)->Unit(benchmark::kMillisecond);

void BM_ShadowItemsOnMesa(benchmark::State& state) {
    BenchGlSystem& gl = TheGlSystem();
    if (!gl.renderer) return state.SkipWithError("no renderer on an EGL surface");
    ShadowScene shadows(*gl.renderer);
    if (!shadows.Ready()) return state.SkipWithError("no shadow model");
    for (ModelInstance* shadow : shadows.shadows) shadows.scene.AddRenderable(shadow);
    shadows.Measure(state);
    // The static buffers were uploaded once, before the first measured frame.
    state.counters["bytes"] = 0.0;
}
BENCHMARK(BM_ShadowItemsOnMesa)->Unit(benchmark::kMillisecond);

} // namespace
