// Culling and submitting 2,000 model instances of three sub-meshes each through the render
// scene: a renderer that only counts what it is handed, so that the model code is what is
// measured. A quarter of the instances straddle the left frustum plane (the per-mesh tests
// run), a quarter lie outside.
#include "engine/core/MemoryStream.h"
#include "engine/core/System.h"
#include "render/driver/MatrixRecord.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times RenderScene::Render over a fixed crowd of instances that share one ModelData. The renderer
// hook makes System create a CountingRenderer, which stores matrices for the camera and counts
// submitted items. BM_CullAndSubmit renders once to get the frustum planes, places the instances
// from them, then times further renders. Teardown runs in reverse, from the instances to the
// renderer hooks.
constexpr int InstanceCount = 2000;

class CountingRenderer : public Renderer {
public:
    void CreateDefaultGeometry() override {}
    void LoadOwnTechnique(const char*) override {}
    void ReleaseGeometryBuffer(GeometryBuffer*) override {}
    const Rect* GetViewport() override { return &viewport; }
    RenderItem* CreateRenderItem() override { return new RenderItem(); }
    // The item is neither kept nor freed here; only the running total changes.
    void Submit(RenderItem*) override { ++submitted; }
    // The camera reads its projection back from here.
    void SetMatrix(int kind, const Matrix4* matrix) override {
        if (kind < 0 || kind >= MatrixKinds) return;
        MatrixRecord& record = matrices[size_t(kind)];
        // A null matrix is stored as a default Matrix4 and flagged as identity. The version rises
        // on each accepted call, even if the matrix is the same as before.
        record.matrix = matrix ? *matrix : Matrix4{};
        record.identity = matrix == nullptr;
        ++record.version;
    }
    const MatrixRecord* GetMatrixRecord(int kind) override {
        // Kinds outside 0 to 2 have no record here and go to the base class, just as SetMatrix
        // ignores them.
        if (kind < 0 || kind >= MatrixKinds) return Renderer::GetMatrixRecord(kind);
        return &matrices[size_t(kind)];
    }

    static constexpr int MatrixKinds = 3;
    std::array<MatrixRecord, MatrixKinds> matrices{};

    Rect viewport{0, 0, 640, 480};
    uint64_t submitted = 0;
};

ModelDescription ThreeBoxes() {
    ModelDescription model;
    // The single node is the one BM_CullAndSubmit moves through GetNode(0) to place an instance.
    model.nodes.push_back({});
    ModelMeshDescription mesh;
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        mesh.subMeshes.push_back(MakeBoxSubMesh({x, 0, 0}, {0.5f, 0.5f, 0.5f}));
        mesh.subMeshes.back().material = "paint";
    }
    // The bounds must enclose all three boxes: centres at x = -1 and 1 with half-width 0.5 reach
    // from -1.5 to 1.5.
    mesh.boundsMin = {-1.5f, -0.5f, -0.5f};
    mesh.boundsMax = {1.5f, 0.5f, 0.5f};
    ModelMeshGroupDescription group;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

void BM_CullAndSubmit(benchmark::State& state) {
    System::SetRendererHooks({[](int, int) -> Renderer* { return new CountingRenderer(); }, nullptr,
                              [](Renderer* renderer) { delete renderer; }});
    System::SetApplication(nullptr, "ModelSubmitBench");
    System::Init(false, 0);
    // The static_cast relies on the hook above, which creates nothing but a CountingRenderer.
    auto* renderer = static_cast<CountingRenderer*>(System::GetInstance()->GetRenderer());
    const std::vector<uint8_t> bytes = WriteModel(ThreeBoxes());
    auto stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                 PooledString("boxes.zor"));
    {
        ModelData model;
        model.SetStream(stream.get());
        model.Load();
        RenderScene scene;
        CameraNode camera; // at the origin looking down -z
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
        std::vector<std::unique_ptr<ModelInstance>> instances;
        // Half the frustum's width per unit of depth. With a slope of 0.5, the edge at depth 10 is
        // 5 units off the axis.
        const float slope = std::tan(camera.fieldOfView / 2) * camera.aspectRatio;
        // Along the view direction as the scene sets the camera up: the near plane's normal
        // points back out of the frustum.
        scene.Render();
        const Plane& near = camera.frustumPlanes[CameraNode::NearPlane];
        // Copied by value, so later renders that update the camera's planes do not change the
        // placement.
        const Vec3 forward{-near.nx, -near.ny, -near.nz};
        // A sideways direction at right angles to the view: the x axis when looking along z,
        // otherwise the view turned a quarter in the xy plane, so (0, 1, 0) gives (-1, 0, 0).
        const Vec3 side =
            std::fabs(forward.z) > 0.9f ? Vec3{1, 0, 0} : Vec3{-forward.y, forward.x, 0};
        for (int i = 0; i < InstanceCount; ++i) {
            instances.push_back(std::make_unique<ModelInstance>(&model));
            // Depths run from 10 to 109. As 100 is a multiple of 4, a given depth always gets the
            // same sideways placement: i = 3 and i = 103 both stand at depth 13, three edges out.
            const float depth = 10.0f + float(i % 100);
            const float edge = depth * slope;
            const float x =
                i % 4 == 0 ? -edge : (i % 4 == 1 ? 0.0f : (i % 4 == 2 ? 0.5f * edge : 3 * edge));
            instances.back()->GetNode(0)->SetPosition({forward.x * depth + side.x * x,
                                                       forward.y * depth + side.y * x,
                                                       forward.z * depth + side.z * x});
            scene.AddRenderable(instances.back().get());
        }
        for (auto _ : state) {
            scene.Render();
            benchmark::DoNotOptimize(renderer->submitted);
        }
        state.counters["instances_per_s"] = benchmark::Counter(
            double(InstanceCount), benchmark::Counter::kIsIterationInvariantRate);
        // The total runs over all frames, so it is divided by the iterations. The setup render
        // came before any instance was added and contributes none of their items.
        state.counters["items_per_frame"] =
            double(renderer->submitted) / double(state.iterations());
        // The scene was given raw pointers, so the instances leave it before they are destroyed.
        for (auto& instance : instances) scene.RemoveRenderable(instance.get());
        instances.clear();
        RenderScene::SetCurrent(nullptr);
    }
    ShutdownMeshData();
    ModelManager::Destroy();
    System::Shutdown();
    // The hooks are cleared only after Shutdown, because one of them is what deletes the renderer.
    System::SetRendererHooks({});
}

} // namespace

BENCHMARK(BM_CullAndSubmit)->Unit(benchmark::kMicrosecond);
