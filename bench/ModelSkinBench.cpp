// CPU skinning of one sub-mesh of 5,000 vertices on 30 bones, two influences per vertex:
// positions only, with normals, and with normals and tangents. Reported in vertices per second.
#include "engine/core/Matrix4.h"
#include "engine/core/MemoryStream.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "scene/models/SkinSubMesh.h"
#include "tools/lib/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Writes a generated model to bytes, loads it back through a MemoryStream and times repeated Skin
// calls on its one sub-mesh. SkinnedModel supplies the geometry; BM_Skin loads it, poses the bones
// and runs the loop. Only the vertex format differs between the three registered runs.
constexpr uint16_t VertexCount = 5000;
constexpr uint16_t BoneCount = 30;

ModelDescription SkinnedModel(uint32_t format) {
    ModelDescription model;
    for (uint16_t b = 0; b < BoneCount; ++b) {
        ModelNodeDescription node;
        node.name = "bone" + std::to_string(b);
        node.parent = int16_t(b == 0 ? -1 : b - 1);
        model.nodes.push_back(node);
    }
    ModelSubMeshDescription sub;
    sub.vertexCount = VertexCount;
    sub.indices = {0, 1, 2};
    sub.bones.resize(BoneCount);
    for (uint16_t b = 0; b < BoneCount; ++b) sub.bones[b].node = b;
    // Each vertex on two neighbouring bones.
    for (uint16_t v = 0; v < VertexCount; ++v) {
        // The second bone wraps round, so v = 29 goes to bones 29 and 0. The weights 0.6 and 0.4
        // sum to 1.
        const uint16_t first = uint16_t(v % BoneCount);
        const Vec3 p{float(v % 71), float(v % 13), float(v % 7)};
        sub.bones[first].influences.push_back({v, p, {0, 0, 1}, {1, 0, 0}, 0.6f});
        sub.bones[(first + 1) % BoneCount].influences.push_back({v, p, {0, 1, 0}, {0, 0, 1}, 0.4f});
    }
    ModelMeshDescription mesh;
    mesh.skinned = true;
    mesh.vertexFormat = format;
    mesh.subMeshes.push_back(sub);
    ModelMeshGroupDescription group;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

void BM_Skin(benchmark::State& state, uint32_t format) {
    const std::vector<uint8_t> bytes = WriteModel(SkinnedModel(format));
    auto stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                 PooledString("skin.zor"));
    {
        ModelData model;
        model.SetStream(stream.get());
        if (model.Load() != 0) {
            state.SkipWithError("the model did not load");
            return;
        }
        // Casting to a reference throws std::bad_cast if the loader built another kind of
        // sub-mesh.
        auto& skin = dynamic_cast<SkinSubMesh&>(*model.meshGroups[0].meshes[0]->subMeshes[0]);
        // The influences are read in a pass of their own over the reopened stream, ahead of the
        // loop, so reading them is not timed.
        stream->Open();
        skin.LoadInfluences(*stream);
        stream->Close();
        std::vector<Matrix4> bones(BoneCount);
        for (uint16_t b = 0; b < BoneCount; ++b) {
            // Bone b turns 0.05 * b radians about z and moves b along x: bone 0 gets no turn, bone
            // 29 gets 1.45 radians and 29 units.
            const float a = 0.05f * float(b);
            bones[b].m[0] = std::cos(a), bones[b].m[1] = std::sin(a);
            bones[b].m[4] = -std::sin(a), bones[b].m[5] = std::cos(a);
            bones[b].m[12] = float(b);
        }
        const Matrix4 rigid;
        std::vector<float> positions(size_t(VertexCount) * 4), normals(positions.size()),
            tangents(positions.size());
        for (auto _ : state) {
            // The sub-mesh is handed addresses, so rigid and bones must outlive the loop and bones
            // must not be resized.
            skin.rigidTransform = &rigid;
            for (uint16_t b = 0; b < BoneCount; ++b) skin.boneMatrices[b] = &bones[b];
            skin.Skin(positions.data(), normals.data(), tangents.data(), VertexCount);
            benchmark::DoNotOptimize(positions.data());
            benchmark::ClobberMemory();
        }
        // The count is multiplied by the iterations and divided by the time: 100 iterations in
        // 0.01 s give 50,000,000.
        state.counters["vertices_per_s"] =
            benchmark::Counter(double(VertexCount), benchmark::Counter::kIsIterationInvariantRate);
    }
    // Comes after the inner scope, once the model has been destroyed.
    ShutdownMeshData();
    ModelManager::Destroy();
}

} // namespace

BENCHMARK_CAPTURE(BM_Skin, positions, ModelHasPositions);
BENCHMARK_CAPTURE(BM_Skin, normals, ModelHasPositions | ModelHasNormals);
BENCHMARK_CAPTURE(BM_Skin, tangents, ModelHasPositions | ModelHasNormals | ModelHasTangents);
