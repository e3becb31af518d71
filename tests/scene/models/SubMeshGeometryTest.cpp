/*
 * Tests when the GPU geometry of a sub-mesh is built, rebuilt, released and refused. A model is
 * written to a mounted file system and created through the model manager; nothing is built until
 * an attribute mask says which vertex arrays are wanted. The first GetGeometry after that reads
 * the vertex block from the file, and later calls return the same buffer until the mask changes or
 * the geometry is released. GetGeometryIfBuilt looks without building, which is how the tests
 * observe a release.
 */
#include "scene/models/SubMesh.h"

#include "platform/AndroidLog.h"
#include "render/driver/GeometryBuffer.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/SkinSubMesh.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"

namespace {

// Bits of the mask a caller asks with. They are separate from the ModelHas flags, which say what
// the model file stores.
constexpr uint32_t AskPositions = 0x1;
constexpr uint32_t AskNormals = 0x2;
constexpr uint32_t AskUv0 = 0x80;

// Models read through the engine's file system, drawn by its renderer on Mesa.
class SubMeshGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        renderer = engine.Start("Models");
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The models and the mesh data go while the engine is still running, since they may hold
        // buffers of its renderer.
        ModelManager::Destroy();
        ShutdownMeshData();
        engine.Stop();
    }
    ModelData* LoadModel(const char* name, const ModelDescription& description) {
        engine.Write(name, WriteModel(description));
        ModelInstance* instance = ModelManager::GetInstance()->CreateInstance(PooledString(name));
        // The instance stays with the manager, so the model is good only until the manager lets go
        // of it.
        return instance ? instance->GetModel() : nullptr;
    }
    static SubMesh& FirstSubMesh(ModelData& model, size_t slot = 0) {
        return *model.meshGroups[0].meshes[slot]->subMeshes[0];
    }

    // Members are constructed in this order and destroyed in reverse, so the GL context exists
    // before the engine and outlives it.
    GlTestBed gl{16, 16};
    MountedSystem engine;
    GLES2Renderer* renderer = nullptr;
};

} // namespace

TEST_F(SubMeshGeometryTest, GeometryIsBuiltOnFirstUseAndAgainForANewMask) {
    ModelData* model = LoadModel("crate.zor", PlainModel());
    ASSERT_NE(model, nullptr);
    SubMesh& sub = FirstSubMesh(*model);
    EXPECT_EQ(sub.GetGeometry(), nullptr); // no mask yet
    sub.SetAttributeMask(AskPositions);
    GeometryBuffer* built = sub.GetGeometry();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(sub.GetGeometry(), built);
    const int32_t generation = sub.generation;
    EXPECT_EQ(built->attributeMask, AskPositions); // the normals are stepped over
    // These are the counts of a box with unshared corners: 6 faces x 4 vertices = 24 and 6 x 2
    // triangles x 3 indices = 36.
    EXPECT_EQ(built->vertexCount, 24u);
    EXPECT_EQ(built->drawCount, 36u);
    EXPECT_NE(built->VertexBuffer(), 0u);
    EXPECT_NE(built->IndexBuffer(), 0u);

    sub.SetAttributeMask(AskPositions | AskNormals | AskUv0);
    sub.SetAttributeMask(AskPositions | AskNormals | AskUv0); // the same mask: nothing
    ASSERT_NE(sub.GetGeometry(), nullptr);
    // The change of mask and the rebuild together add exactly 2; the repeated mask adds nothing.
    EXPECT_EQ(sub.generation, generation + 2);
    EXPECT_EQ(sub.GetGeometry()->attributeMask, AskPositions | AskNormals | AskUv0);
}

TEST_F(SubMeshGeometryTest, UnloadReleasesEveryBufferAndTheNextUseRebuildsFromTheFile) {
    ModelData* model = LoadModel("crate.zor", PlainModel());
    ASSERT_NE(model, nullptr);
    SubMesh& sub = FirstSubMesh(*model);
    sub.SetAttributeMask(AskPositions | AskNormals);
    ASSERT_NE(sub.GetGeometry(), nullptr);
    // Frees the buffers but keeps the model and the mask, so the next GetGeometry rebuilds without
    // another SetAttributeMask.
    model->Unload();
    EXPECT_EQ(sub.GetGeometryIfBuilt(), nullptr);
    EXPECT_TRUE(model->IsLoaded());
    ASSERT_NE(sub.GetGeometry(), nullptr);
    EXPECT_EQ(sub.GetGeometry()->attributeMask, AskPositions | AskNormals);
}

TEST_F(SubMeshGeometryTest, IdleGeometryGoesAfterTheGivenFrames) {
    ModelData* model = LoadModel("crate.zor", PlainModel());
    ASSERT_NE(model, nullptr);
    SubMesh& sub = FirstSubMesh(*model);
    sub.SetAttributeMask(AskPositions);
    ASSERT_NE(sub.GetGeometry(), nullptr);
    // No frame has passed since the geometry was used, so even a limit of one frame keeps it.
    EXPECT_FALSE(model->ReleaseUnusedGeometry(1));
    for (int i = 0; i < 3; ++i) {
        renderer->BeginFrame();
        renderer->EndFrame();
    }
    // Three frames have passed since the last use: a limit of 4 keeps the geometry and a limit of
    // 3 releases it, so the limit itself counts as idle.
    EXPECT_FALSE(model->ReleaseUnusedGeometry(4));
    EXPECT_TRUE(model->ReleaseUnusedGeometry(3));
    EXPECT_EQ(sub.GetGeometryIfBuilt(), nullptr);
}

TEST_F(SubMeshGeometryTest, ADamagedVertexBlockGivesNoGeometryAndOneLogLine) {
    ModelDescription description = PlainModel();
    // The vertices are 0 to 23, so 24 is the first index out of range. It is found only when the
    // vertex block is read for geometry, not when the model loads.
    description.groups[0].meshes[0].second.subMeshes[0].indices[5] = 24;
    ModelData* model = LoadModel("wild.zor", description);
    ASSERT_NE(model, nullptr); // the record itself is sound
    SubMesh& sub = FirstSubMesh(*model);
    sub.SetAttributeMask(AskPositions);
    AndroidLogClearCapture();
    EXPECT_EQ(sub.GetGeometry(), nullptr);
    // The second request has to fail as well, but without logging again.
    EXPECT_EQ(sub.GetGeometry(), nullptr);
    int lines = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        lines += line.text.find("no geometry for a sub-mesh") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SubMeshGeometryTest, SkinnedGeometryReadsTheInfluencesOfEverySubMesh) {
    ModelDescription description = SkinnedModel();
    auto& subMeshes = description.groups[0].meshes[0].second.subMeshes;
    subMeshes.push_back(subMeshes[0]);
    ModelData* model = LoadModel("bip.zor", description);
    ASSERT_NE(model, nullptr);
    auto& first = dynamic_cast<SkinSubMesh&>(FirstSubMesh(*model));
    auto& second = dynamic_cast<SkinSubMesh&>(*model->meshGroups[0].meshes[0]->subMeshes[1]);
    // Loading the model does not read the influences; they stay empty until geometry is asked for.
    EXPECT_EQ(second.boneInfluences[0].count, 0);
    // Only the first sub-mesh is asked, yet the build fills the influences of the second one too.
    first.SetAttributeMask(AskPositions | AskNormals | AskUv0);
    GeometryBuffer* built = first.GetGeometry();
    ASSERT_NE(built, nullptr);
    // Bit 0x4, the first tangent set, was not requested; a skinned sub-mesh with tangents gets it
    // all the same.
    EXPECT_EQ(built->attributeMask, AskPositions | AskNormals | 0x4 | AskUv0);
    EXPECT_EQ(first.boneInfluences[1].count, 2);
    EXPECT_EQ(second.boneInfluences[1].count, 2);
}

TEST_F(SubMeshGeometryTest, OnlyFourOfMoreTangentSetsReachTheBuffer) {
    ModelDescription description = PlainModel();
    ModelMeshDescription& mesh = description.groups[0].meshes[0].second;
    mesh.vertexFormat |= ModelHasTangents;
    mesh.subMeshes[0].tangentSetCount = 6;
    ModelData* model = LoadModel("tangents.zor", description);
    ASSERT_NE(model, nullptr);
    SubMesh& sub = FirstSubMesh(*model);
    sub.SetAttributeMask(0x7FFF);
    GeometryBuffer* built = sub.GetGeometry();
    ASSERT_NE(built, nullptr);
    // 0x3C covers the four tangent bits 0x4, 0x8, 0x10 and 0x20.
    EXPECT_EQ(built->attributeMask & 0x3C, 0x3Cu);
    for (int set = 0; set < 4; ++set) EXPECT_GE(built->TangentOffset(set), 0) << set;
    // The indices lie behind the tangent sets, so the two surplus sets have to be stepped over to
    // reach them.
    EXPECT_NE(built->IndexBuffer(), 0u);
}
