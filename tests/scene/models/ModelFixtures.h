#pragma once
// Model descriptions shared by the model tests, and a fixture that tears the model manager and
// the mesh registry down after each test.
#include "engine/core/MemoryStream.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <gtest/gtest.h>

#include <memory>

inline ModelNodeDescription Node(const char* name, int16_t parent, int8_t type = 0) {
    ModelNodeDescription node;
    node.name = name;
    node.parent = parent;
    node.type = type;
    return node;
}

// Two nodes, one group on node 1 with a box of positions, normals and uv set 0.
inline ModelDescription PlainModel() {
    ModelDescription model;
    model.nodes = {Node("root", -1), Node("body", 0)};
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
    mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {1, 1, 1}));
    mesh.subMeshes[0].material = "crate";
    mesh.subMeshes[0].textures = {"crate_d.dds", "crate_n.dds"};
    ModelMeshGroupDescription group;
    group.node = 1;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

// Three nodes (root and two bones), one skinned sub-mesh of 4 vertices: vertex 0 rigid, the
// others weighted on the bones, with normals and tangents.
inline ModelDescription SkinnedModel() {
    ModelDescription model;
    model.nodes = {Node("Bip01", -1), Node("Bip01_Spine", 0), Node("Bip01_Head", 1)};
    ModelMeshDescription mesh;
    mesh.skinned = true;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTangents | ModelHasTexCoords0;
    ModelSubMeshDescription sub;
    sub.vertexCount = 4;
    sub.indices = {0, 1, 2, 0, 2, 3};
    sub.material = "skin";
    sub.nodeIndex = 0;
    sub.rigidVertices = {0};
    sub.rigidPositions = {{1, 2, 3}};
    sub.rigidNormals = {{0, 0, 1}};
    sub.rigidTangents = {{1, 0, 0}};
    ModelBoneDescription spine{
        1,
        {{1, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0f}, {2, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0.5f}},
        {}};
    ModelBoneDescription head{
        2,
        {{2, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0.5f}, {3, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 1.0f}},
        {}};
    sub.bones = {spine, head};
    mesh.subMeshes.push_back(sub);
    ModelMeshGroupDescription group;
    group.node = 0;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

class ModelTest : public ::testing::Test {
protected:
    void TearDown() override {
        models.clear();
        streams.clear();
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    // The model read from the bytes (kept by the fixture), and Load's result.
    ModelData* Load(const std::vector<uint8_t>& bytes, int32_t* result = nullptr) {
        streams.push_back(std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                         PooledString("test.zor")));
        models.push_back(std::make_unique<ModelData>());
        ModelData* model = models.back().get();
        model->SetStream(streams.back().get());
        const int32_t loaded = model->Load();
        if (result) *result = loaded;
        return model;
    }
    ModelData* Load(const ModelDescription& description, int32_t* result = nullptr) {
        return Load(WriteModel(description), result);
    }

    std::vector<std::unique_ptr<ModelData>> models;
    std::vector<std::unique_ptr<MemoryStream>> streams;
};
