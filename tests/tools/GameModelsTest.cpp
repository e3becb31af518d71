// The demo models that makemodel builds from data/models, read back by the model reader.
#include "engine/core/MappedFileStream.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "scene/models/SkinSubMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each test reads one built model file through a memory-mapped stream. The model keeps working
// from the stream set on it, so the fixture holds both for as long as the test looks at the
// returned reference.
class GameModels : public ::testing::Test {
protected:
    // The model goes before the stream it was given, and the shared manager and mesh data go last,
    // once no model is left. The last test also calls this in its loop, so it has to bear running
    // again on empty pointers.
    void TearDown() override {
        model.reset();
        stream.reset();
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    // Non-fatal EXPECT_EQ is needed because gtest's ASSERT macros work only in functions returning
    // void. Call TearDown before a second Load in one test: the stream is replaced first, while
    // the old model still refers to the old one.
    ModelData& Load(const char* name) {
        const std::string path = std::string(TARNWICK_GAMEDATA_DIR) + "/models/" + name;
        stream = std::make_unique<MappedFileStream>(PooledString(path.c_str()));
        model = std::make_unique<ModelData>();
        model->SetStream(stream.get());
        EXPECT_EQ(model->Load(), 0) << name;
        return *model;
    }

    // Declared before the model so that it is destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<MappedFileStream> stream;
    std::unique_ptr<ModelData> model;
};

} // namespace

TEST_F(GameModels, TheCrateHasADummyAndAFarMesh) {
    ModelData& crate = Load("crate.zor");
    ASSERT_EQ(crate.GetNodeCount(), 2u);
    EXPECT_EQ(crate.nodes[1].type & ModelNodeRecord::DummyTypeBit, 1);
    ASSERT_EQ(crate.meshGroups.size(), 1u);
    EXPECT_NE(crate.meshGroups[0].meshes[0], nullptr);
    // Slot 2 holds the far mesh; slot 1 is left unchecked, since a slot may be null.
    EXPECT_NE(crate.meshGroups[0].meshes[2], nullptr);
    EXPECT_EQ(crate.materials.size(), 1u);
}

TEST_F(GameModels, TheCharacterIsSkinnedOnItsBones) {
    ModelData& bip = Load("bip.zor");
    EXPECT_EQ(bip.FindNode(PooledString("bip01_head")), 2);
    const MeshData& mesh = *bip.meshGroups[0].meshes[0];
    ASSERT_EQ(mesh.skinned, 1);
    ASSERT_EQ(mesh.subMeshCount, 2u);
    const auto& head = dynamic_cast<const SkinSubMesh&>(*mesh.subMeshes[1]);
    // The bone list holds node indices of the model, so the 2 here is the same 2 that FindNode
    // gave for the head.
    EXPECT_EQ(head.boneNodeIndices, std::vector<uint16_t>{2});
    EXPECT_EQ(head.vertexCount, 24u);
}

TEST_F(GameModels, TheGroundIsAGrid) {
    ModelData& ground = Load("ground.zor");
    // A grid of 32 x 32 cells has 33 points a side, 1089 in all; two triangles a cell make 6144
    // indices.
    EXPECT_EQ(ground.meshGroups[0].meshes[0]->subMeshes[0]->vertexCount, 33u * 33u);
    EXPECT_EQ(ground.meshGroups[0].meshes[0]->subMeshes[0]->indexCount, 32 * 32 * 6);
}

// A material without a texture would sample whatever texture an earlier draw left bound.
TEST_F(GameModels, EverySubMeshOfTheDemoModelsNamesATexture) {
    for (const char* name :
         {"bip.zor", "crate.zor", "ground.zor", "horse.zor", "player.zor", "revolver.zor",
          "sky.zor", "water.zor", "windmill.zor", "saloon.zor", "saloon_sign.zor", "store.zor",
          "stable.zor", "office.zor", "trough.zor", "post.zor"}) {
        ModelData& data = Load(name);
        for (const auto& group : data.meshGroups) {
            for (const auto& mesh : group.meshes) {
                if (!mesh) continue;
                for (const auto& subMesh : mesh->subMeshes)
                    EXPECT_FALSE(subMesh->textureNames.empty()) << name;
            }
        }
        TearDown();
    }
}
