/*
 * Checks ModelInstance and its mesh groups on small loaded models without reading any pixels. It
 * covers which mesh each level draws, how the level changes with distance, dummy lookup, bounds
 * and the use counts of shared meshes. The models come from the ModelTest fixture and outlive the
 * instances, which are locals of each test.
 */
#include "scene/models/ModelInstance.h"

#include "scene/models/Mesh.h"
#include "scene/models/MeshLodInstance.h"
#include "tests/scene/models/ModelFixtures.h"

namespace {

// One group on node 0 with a mesh in each listed slot.
ModelDescription SlotModel(std::initializer_list<uint8_t> slots) {
    ModelDescription model;
    model.nodes = {Node("root", -1)};
    ModelMeshGroupDescription group;
    for (uint8_t slot : slots) {
        ModelMeshDescription mesh;
        mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {1, 1, 1}));
        group.meshes.push_back({slot, mesh});
    }
    model.groups.push_back(group);
    return model;
}

} // namespace

TEST_F(ModelTest, LodGapsAreFilledFromTheBaseMeshThenUpwardThenDownward) {
    const int none = -1;
    // Slots 0 and 3 with maxLod 4: levels 1, 2 and 4 fall back to slot 0, level 3 has its own mesh
    // and level 5 stays empty. With maxLod 1 only level 1 takes the base mesh, and level 2 takes
    // slot 3 from above. Without a base mesh, slots 2 and 5 give level 1 the mesh of slot 2.
    // lodCount is the highest filled slot, but at least 1.
    const struct {
        std::initializer_list<uint8_t> slots;
        uint8_t maxLod;
        int levels[5]; // the slot drawn at levels 1 to 5, or none
        uint16_t lodCount;
    } cases[] = {
        {{0, 3}, 4, {0, 0, 3, 0, none}, 3}, {{0, 3}, 1, {0, 3, 3, none, none}, 3},
        {{2, 5}, 1, {2, 2, 5, 5, 5}, 5},    {{0}, 0, {none, none, none, none, none}, 1},
        {{0}, 5, {0, 0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        ModelData* model = Load(SlotModel(c.slots));
        ModelInstance instance(model);
        // Must be set before BuildFromGroup. A separate group is built below so that the row's
        // value takes effect.
        instance.maxLod = c.maxLod;
        MeshLodInstance group(&instance);
        group.BuildFromGroup(model->meshGroups[0]);
        EXPECT_EQ(group.lodCount, c.lodCount);
        for (int level = 1; level <= 5; ++level) {
            const int slot = c.levels[level - 1];
            EXPECT_EQ(group.lodMeshes[size_t(level)],
                      slot == none ? nullptr : group.meshes[size_t(slot)].get())
                << "maxLod " << int(c.maxLod) << " level " << level;
        }
    }
}

TEST_F(ModelTest, DistanceLodMovesOneStepAtATime) {
    ModelInstance instance;
    const float r = 2.0f;
    // Levels change 30, 50 and 90 units beyond the radius in these rows. From level 1 even a
    // distance of 500 leads only to level 2. Distance 1 lies inside the radius of 2 and goes from
    // 5 straight to 1, and level 7 is left as it is.
    const struct {
        uint8_t from;
        float distance;
        uint8_t to;
    } cases[] = {
        {1, 1.0f, 1},   {1, r + 30, 1}, {1, r + 31, 2}, {1, 500, 2},
        {2, r + 30, 2}, {2, r + 29, 1}, {2, r + 51, 3}, {3, r + 49, 2},
        {4, r + 91, 5}, {5, r + 89, 4}, {5, 1.0f, 1},   {7, r + 200, 7},
    };
    for (const auto& c : cases) {
        instance.lod = c.from;
        EXPECT_EQ(instance.DistanceLod(c.distance, r), c.to) << int(c.from) << " at " << c.distance;
    }
}

TEST_F(ModelTest, DummiesAreFoundByNameAndNumber) {
    ModelDescription description;
    description.nodes = {Node("root", -1),
                         Node("Ride_Dummy03", 0, 1),
                         Node("Ride_Dummy", 0, 1),
                         Node("Ride_Dummy01", 0, 1),
                         Node("Weapon_Dummy", 0, 1),
                         Node("plain", 0),
                         Node("42", 0, 1)};
    description.nodes[3].position = {4, 5, 6};
    ModelData* model = Load(description);
    ModelInstance instance(model);
    const PooledString ride("ride_dummy");
    EXPECT_EQ(instance.CountDummies(ride), 3u);
    // The second argument is a place in the order of the numbers, not the number itself. The name
    // without digits counts as 0, so places 0, 1 and 2 give numbers 0, 1 and 3, whatever the file
    // order.
    const ModelDummy* second = instance.FindDummy(ride, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->node, instance.GetNode(3));
    EXPECT_FLOAT_EQ(second->bindPosition.z, 6.0f);
    EXPECT_EQ(instance.FindDummy(ride, 0)->index, 0);
    EXPECT_EQ(instance.FindDummy(ride, 2)->index, 3);
    EXPECT_EQ(instance.FindDummy(ride, 3), nullptr);
    // The node exists but lacks the dummy type, so it is not counted.
    EXPECT_EQ(instance.CountDummies(PooledString("plain")), 0u);
    EXPECT_EQ(instance.FindDummy(PooledString::Empty, 0)->index, 42);
}

TEST_F(ModelTest, BoundsFollowTheNodeAndUseTheApproximateRoot) {
    ModelData* model = Load(SlotModel({0}));
    ModelInstance instance(model);
    // A 2 x 2 x 2 box: a quarter of the squared diagonal is 3, whose approximate root is 1.75.
    EXPECT_FLOAT_EQ(instance.sphereRadius, 1.75f);
    EXPECT_TRUE(instance.hasInitialBounds);
    instance.GetNode(0)->SetPosition({10, 0, 0});
    // The bounds move with the node when Update runs: the box reaches from 9 to 11 in x, while the
    // initial bounds keep their -1.
    instance.Update();
    EXPECT_FLOAT_EQ(instance.boundsMin.x, 9.0f);
    EXPECT_FLOAT_EQ(instance.sphereCentre.x, 10.0f);
    EXPECT_FLOAT_EQ(instance.initialBoundsMin.x, -1.0f);
    const Mesh* mesh = instance.GetMeshGroup(0)->GetLodMesh(1);
    EXPECT_FLOAT_EQ(mesh->GetRecord(0).worldCentre.x, 10.0f);
    EXPECT_EQ(instance.FindNearestNode({9, 0, 0}), instance.GetNode(0));
    // The node is 1990 units away, so the search has a limit and can return null.
    EXPECT_EQ(instance.FindNearestNode({2000, 0, 0}), nullptr);
}

TEST_F(ModelTest, MeshesCountTheirUsersAndRemovedGroupsAreSkipped) {
    ModelData* model = Load(SlotModel({0, 2}));
    MeshData* base = model->meshGroups[0].meshes[0];
    {
        // The inner block ends the instances' lives before the counts are checked again.
        ModelInstance first(model);
        ModelInstance second(model);
        EXPECT_EQ(base->useCount, 2);
        EXPECT_EQ(PurgeUnusedMeshData(), 0);
        // Removing the group gives up its use of the meshes, so the count falls from 2 to 1 while
        // the second instance keeps its own.
        first.RemoveMeshesOf(first.GetNode(0));
        EXPECT_EQ(first.GetMeshGroup(0), nullptr);
        EXPECT_EQ(base->useCount, 1);
        // The group's place is now null, and each of these calls has to step over it.
        first.Update();
        first.ComputeBounds();
        first.Render();
        first.PostRender();
    }
    // Read before the purge, which deletes this mesh and leaves base dangling.
    EXPECT_EQ(base->useCount, 0);
    EXPECT_EQ(PurgeUnusedMeshData(), 2);
    EXPECT_EQ(GetMeshDataCount(), 0);
}
