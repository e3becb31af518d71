/*
 * Turns model descriptions into file bytes with the writer, loads them through ModelTest::Load and
 * compares the resulting ModelData with what was described. The first tests change one part of a
 * small description and check the node table, mesh groups, materials, sub-mesh records or skin
 * data that Load made from it. The failure tests then damage or shorten the same descriptions and
 * expect -1 with nothing left loaded. The fixture keeps the models and streams until its teardown,
 * which also empties the mesh registry, so the mesh counts here start from zero in each test.
 */
#include "scene/models/ModelData.h"

#include "scene/models/ModelInstance.h"
#include "scene/models/SkinSubMesh.h"
#include "tests/scene/models/ModelFixtures.h"

#include <functional>

TEST_F(ModelTest, AnEmptyModelLoadsWithoutNodesOrMaterials) {
    // Success is 0, so starting from -1 shows that Load itself reported it. The failure tests
    // below start from 0 for the same reason.
    int32_t result = -1;
    ModelData* model = Load(ModelDescription(), &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(model->IsLoaded());
    EXPECT_EQ(model->GetNodeCount(), 0u);
    EXPECT_TRUE(model->materials.empty());
    EXPECT_EQ(model->flag, 0u);
}

TEST_F(ModelTest, NodeTableKeepsEveryRecordAndLinksChildrenInFileOrder) {
    ModelDescription description;
    // A child listed before its parent, two names equal but for letter case, a parent out of
    // range and a dummy.
    description.nodes = {Node("arm", 2), Node("Hand", 0, 1), Node("torso", -1), Node("HAND", 0),
                         Node("stray", 9)};
    description.nodes[0].position = {1, 2, 3};
    // The pair of empty strings must be read like the first one. If it were skipped wrongly, the
    // four node records after it would be read from the wrong position.
    description.nodes[0].properties = {{"key", "value"}, {"", ""}};
    description.flag = 3;
    int32_t result = -1;
    ModelData* model = Load(description, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(model->GetNodeCount(), 5u);
    // Node 0 (arm) names node 2 as its parent before node 2 has been read, so children can only be
    // linked once the whole table is known.
    EXPECT_EQ(model->nodes[2].childIndices, std::vector<uint32_t>{0});
    EXPECT_EQ(model->nodes[0].childIndices, (std::vector<uint32_t>{1, 3}));
    // Nodes 1 (Hand) and 3 (HAND) both match without regard to case, and the lookup answers with
    // the later one.
    EXPECT_EQ(model->FindNode(PooledString("hand")), 3);
    EXPECT_EQ(model->nodes[1].type & ModelNodeRecord::DummyTypeBit, 1);
    EXPECT_EQ(model->nodes[2].parentIndex, ModelNodeRecord::NoParent);
    // A parent of 9 in a table of five nodes does not fail the load. The number is kept as it
    // stands, so users of parentIndex must check its range themselves.
    EXPECT_EQ(model->nodes[4].parentIndex, 9);
    EXPECT_FLOAT_EQ(model->nodes[0].position.y, 2.0f);
    EXPECT_EQ(model->flag, 3u);
}

TEST_F(ModelTest, GroupsKeepTheLowNodeBitsAndFoldHighSlotsIntoTheBaseSlot) {
    ModelDescription description = PlainModel();
    ModelMeshGroupDescription& group = description.groups[0];
    // 65538 is 65536 + 2, so its low 16 bits give node 2. The model has only nodes 0 and 1, and
    // the load still succeeds.
    group.node = 65538;
    // A copy, not a reference, because the push_back calls below may move the elements of
    // group.meshes.
    ModelMeshDescription lod = group.meshes[0].second;
    group.meshes.push_back({3, lod});
    group.meshes.push_back({7, lod}); // replaces the base mesh
    int32_t result = -1;
    ModelData* model = Load(description, &result);
    ASSERT_EQ(result, 0);
    const MeshGroupRecord& record = model->meshGroups[0];
    EXPECT_EQ(record.nodeIndex, 2);
    EXPECT_NE(record.meshes[0], nullptr);
    EXPECT_NE(record.meshes[3], nullptr);
    EXPECT_EQ(record.meshes[1], nullptr);
    EXPECT_EQ(GetMeshDataCount(), 3); // the replaced mesh stays registered
    // Meshes register in file order: slot 0 is mesh 0, slot 3 is mesh 1 and slot 7 is mesh 2. Slot
    // 7 lands in slot 0, so the record now points at mesh 2. Mesh 0 is no longer reachable through
    // the group and goes only when the registry is shut down.
    EXPECT_EQ(record.meshes[0], GetMeshData(2));
}

TEST_F(ModelTest, TheFirstSubMeshNamingAMaterialGivesItsTextures) {
    ModelDescription description = PlainModel();
    ModelMeshDescription& mesh = description.groups[0].meshes[0].second;
    mesh.subMeshes.push_back(mesh.subMeshes[0]);
    // The second sub-mesh names the same material as the first but lists one other texture, which
    // must not replace or extend the entry already made.
    mesh.subMeshes[1].textures = {"other.dds"};
    mesh.subMeshes.push_back(mesh.subMeshes[0]);
    mesh.subMeshes[2].material = "CRATE_glass";
    mesh.subMeshes[2].textures = {"a.dds", "b.dds", "c.dds"};
    int32_t result = -1;
    ModelData* model = Load(description, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(model->materials.size(), 2u);
    // The lookup ignores case, so Crate finds the entry made for crate.
    const ModelMaterialEntry& crate =
        *model->materials[size_t(model->FindMaterial(PooledString("Crate")))];
    ASSERT_EQ(crate.textureNames.size(), 2u);
    EXPECT_STREQ(crate.textureNames[1].c_str(), "crate_n.dds");
    // The materials stand in the order in which they are first named. CRATE_glass shares its
    // beginning with crate and still gets an entry of its own, with its three textures.
    EXPECT_EQ(model->materials[1]->textureNames.size(), 3u);
    // Equal names share one pointer through the manager.
    const MeshData& data = *model->meshGroups[0].meshes[0];
    EXPECT_EQ(data.subMeshes[0]->materialName, data.subMeshes[1]->materialName);
}

TEST_F(ModelTest, SubMeshRecordsKeepCountsBoundsAndTheirVertexBlockPosition) {
    ModelDescription description = PlainModel();
    description.groups[0].meshes[0].second.boundsMin = {-2, -3, -4};
    ModelSubMeshDescription& sub = description.groups[0].meshes[0].second.subMeshes[0];
    sub.boundsCentre = {5, 6, 7};
    // A longer header and some padding make the block differ from the plain layout, so the size
    // check below fails if either is left out of the count.
    sub.headerSize = 3;
    sub.padding = 5;
    const std::vector<uint8_t> bytes = WriteModel(description);
    int32_t result = -1;
    ModelData* model = Load(bytes, &result);
    ASSERT_EQ(result, 0);
    const MeshData& mesh = *model->meshGroups[0].meshes[0];
    EXPECT_EQ(mesh.vertexFormat, ModelHasPositions | ModelHasNormals | ModelHasTexCoords0);
    EXPECT_FLOAT_EQ(mesh.boundsMin.z, -4.0f);
    ASSERT_EQ(mesh.subMeshCount, 1u);
    const SubMesh& subMesh = *mesh.subMeshes[0];
    // A box has 6 faces of 4 vertices each, which gives 24, and 2 triangles per face, which gives
    // 36 indices.
    EXPECT_EQ(subMesh.vertexCount, 24u);
    EXPECT_EQ(subMesh.indexCount, 36);
    EXPECT_FLOAT_EQ(subMesh.boundsCentre.y, 6.0f);
    const std::vector<uint8_t> block = WriteVertexBlock(sub, mesh.vertexFormat, false);
    EXPECT_EQ(subMesh.blockSize, block.size());
    EXPECT_EQ(subMesh.blockOffset + subMesh.blockSize, bytes.size()); // the last record
    // Loading notes only where the vertex block lies. No geometry has been built from it at this
    // point.
    EXPECT_EQ(subMesh.GetGeometryIfBuilt(), nullptr);
}

TEST_F(ModelTest, SkinnedRecordsKeepRigidVerticesAndTheBoneTable) {
    int32_t result = -1;
    ModelData* model = Load(SkinnedModel(), &result);
    ASSERT_EQ(result, 0);
    const MeshData& mesh = *model->meshGroups[0].meshes[0];
    ASSERT_EQ(mesh.skinned, 1);
    // The cast to a reference throws if the loader made a plain SubMesh for a skinned mesh, which
    // fails the test.
    const auto& skin = dynamic_cast<const SkinSubMesh&>(*mesh.subMeshes[0]);
    EXPECT_EQ(skin.rigidVertexIndices, std::vector<uint16_t>{0});
    ASSERT_EQ(skin.rigidPositions.size(), 1u);
    EXPECT_FLOAT_EQ(skin.rigidPositions[0].z, 3.0f);
    EXPECT_EQ(skin.rigidNormals.size(), 1u);
    EXPECT_EQ(skin.rigidTangents.size(), 1u);
    EXPECT_EQ(skin.boneNodeIndices, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(skin.boneMatrices.size(), 2u);
    // The influences are kept as a position in the stream, which lies past the start of the
    // sub-mesh's vertex block.
    EXPECT_GT(skin.influenceOffset, skin.blockOffset);
}

// Every damaged variant fails the load and leaves the model unloaded.
TEST_F(ModelTest, HostileFilesFailTheLoad) {
    using Change = std::function<void(ModelDescription&)>;
    // The return type is spelled out because a plain lambda would return a copy, and the changes
    // would never reach the description.
    auto sub = [](ModelDescription& m) -> ModelSubMeshDescription& {
        return m.groups[0].meshes[0].second.subMeshes[0];
    };
    // Each case damages one thing in a fresh description. Count fields are set apart from the
    // lists they describe, so nodeCount = 3 claims a third node that is not there. Limits are
    // tested at the first bad value: with 4 vertices, rigid vertex 4 is one past the last.
    const struct {
        const char* what;
        ModelDescription (*base)();
        Change change;
    } cases[] = {
        {"header version", PlainModel, [](ModelDescription& m) { m.version = 101; }},
        {"node version", PlainModel, [](ModelDescription& m) { m.nodes[1].version = 99; }},
        {"group version", PlainModel, [](ModelDescription& m) { m.groups[0].version = 0; }},
        {"mesh version", PlainModel,
         [](ModelDescription& m) { m.groups[0].meshes[0].second.version = 1; }},
        {"sub-mesh version", PlainModel, [&](ModelDescription& m) { sub(m).version = 200; }},
        {"node count", PlainModel, [](ModelDescription& m) { m.nodeCount = 3; }},
        {"huge node count", PlainModel, [](ModelDescription& m) { m.nodeCount = 65535; }},
        {"group count", PlainModel, [](ModelDescription& m) { m.groupCount = 2; }},
        {"mesh count", PlainModel, [](ModelDescription& m) { m.groups[0].meshCount = 9; }},
        {"sub-mesh count", PlainModel,
         [](ModelDescription& m) { m.groups[0].meshes[0].second.subMeshCount = 2; }},
        {"texture count", PlainModel, [&](ModelDescription& m) { sub(m).textureCount = 40; }},
        {"block size", PlainModel, [&](ModelDescription& m) { sub(m).blockSize = 100000; }},
        {"block size below its header field", PlainModel,
         [&](ModelDescription& m) {
             // The copy puts another record behind the short block. The next line calls sub again,
             // since push_back may have moved the first sub-mesh.
             m.groups[0].meshes[0].second.subMeshes.push_back(sub(m));
             sub(m).blockSize = 1;
         }},
        {"rigid vertex past the vertices", SkinnedModel,
         [&](ModelDescription& m) { sub(m).rigidVertices = {4}; }},
        {"rigid count", SkinnedModel, [&](ModelDescription& m) { sub(m).rigidCount = 30; }},
        {"bone count", SkinnedModel, [&](ModelDescription& m) { sub(m).boneCount = 3; }},
        {"influence count", SkinnedModel,
         [&](ModelDescription& m) { sub(m).bones[1].influenceCount = 7; }},
    };
    for (const auto& c : cases) {
        ModelDescription description = c.base();
        c.change(description);
        int32_t result = 0;
        ModelData* model = Load(description, &result);
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_FALSE(model->IsLoaded()) << c.what;
        // Holds also for damage found late, such as a wrong influence count in the last bone, so
        // groups read before the error must not stay behind.
        EXPECT_TRUE(model->meshGroups.empty()) << c.what;
    }
}

TEST_F(ModelTest, AFileCutAtAnyByteFailsTheLoad) {
    for (ModelDescription (*make)() : {PlainModel, SkinnedModel}) {
        const std::vector<uint8_t> whole = WriteModel(make());
        // Covers every proper prefix, from the empty file to the one lacking only its last byte.
        for (size_t length = 0; length < whole.size(); ++length) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
            int32_t result = 0;
            Load(cut, &result);
            // ASSERT stops at the first length that loads, instead of reporting each one after it.
            ASSERT_EQ(result, -1) << "cut at " << length;
        }
        // The uncut bytes must load, or the failures above would say nothing about the cutting.
        int32_t result = -1;
        Load(whole, &result);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(ModelTest, WithoutAStreamNothingLoads) {
    ModelData model;
    EXPECT_FALSE(model.SetStream(nullptr));
    EXPECT_EQ(model.Load(), -1);
}

TEST_F(ModelTest, InstancesAreListedUntilTheyGo) {
    ModelData* model = Load(PlainModel());
    ModelInstance* first = model->CreateInstance();
    ModelInstance* second = model->CreateInstance();
    EXPECT_EQ(model->instances, (std::vector<ModelInstance*>{first, second}));
    EXPECT_EQ(first->GetModel(), model);
    delete first;
    EXPECT_EQ(model->instances, std::vector<ModelInstance*>{second});
    model->RemoveInstance(first); // absent: nothing
    // Both instances are gone before the fixture's teardown deletes the model that lists them.
    delete second;
    EXPECT_TRUE(model->instances.empty());
}
