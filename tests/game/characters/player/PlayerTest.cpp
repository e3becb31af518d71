/*
 * Runs a Player through loading, starting, dressing, saving and riding, on a small model and level
 * records built in memory. A definition is made first, then a player reading it through
 * LoadProperties, and FinishInit is what allows the outfit model to be built. Outfit checks look
 * at which mesh groups survive on the rebuilt model, and save checks compare single bytes before
 * loading them into a player again. The static Player::hooks choose between the common and the
 * level record, so they are cleared before and after each test.
 */
#include "game/characters/Player.h"
#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "game/characters/PlayerDef.h"
#include "game/objects/LevelDef.h"
#include "game/objects/camera/Camera.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The "bip" model: three hat parts (two "_HAT" nodes in different letter case and one more),
// the meshes of hat parts 1, 2 and 10, one boot part, no coat, and the dummies.
const char* const BipNodes[] = {"root",         "_HAT",           "_hat",      "_HAT",
                                "_HATS",        "Mesh_HAT1",      "Mesh_hat2", "Mesh_HAT10",
                                "_BOOTS",       "Boot_BOOTS1",    "Body",      "Pivot_Dummy",
                                "Barrel_Dummy", "Body_Head_Dummy"};
// Both limits are indices into BipNodes, so a name inserted before Body has to move them along.
constexpr int32_t FirstMeshNode = 5; // Mesh_HAT1 .. Body carry one box each
constexpr int32_t LastMeshNode = 10;

std::vector<uint8_t> BipModel() {
    ModelDescription model;
    for (size_t i = 0; i < std::size(BipNodes); ++i) {
        // Dummies are told by their name alone, so a new node with "_Dummy" in it becomes one
        // without further marking.
        const bool dummy = std::strstr(BipNodes[i], "_Dummy") != nullptr;
        // Node 0 is the root with parent -1, and the rest hang directly on it.
        model.nodes.push_back(Node(BipNodes[i], i == 0 ? int16_t(-1) : int16_t(0), dummy ? 1 : 0));
    }
    for (int32_t i = FirstMeshNode; i <= LastMeshNode; ++i) {
        ModelMeshDescription mesh;
        mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
        mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 1}, {0.5f, 0.5f, 1}));
        mesh.subMeshes[0].material = "cloth";
        mesh.subMeshes[0].textures = {"t_d.dds"};
        ModelMeshGroupDescription group;
        group.node = uint32_t(i);
        group.meshes.push_back({0, mesh});
        model.groups.push_back(group);
    }
    return WriteModel(model);
}

// Whether the node of that name still has its meshes on the player's model.
bool HasMeshes(const Player& player, const char* nodeName) {
    // Stripping a part empties its mesh group but leaves the node and the group's entry in the
    // shared model data. The name is therefore looked up in the model and the group on the
    // instance. A node without any group gives false as well, just like a stripped one.
    const AnimatedModelInstance* m = player.GetModel();
    if (!m) return false;
    for (uint32_t g = 0; g < m->GetMeshGroupCount(); ++g) {
        const uint32_t node = m->GetModel()->meshGroups[g].nodeIndex;
        if (m->GetModel()->nodes[node].name.EqualsNoCase(nodeName))
            return m->GetMeshGroup(g) != nullptr;
    }
    return false;
}

// Keeps the scene, the collision world and the level that the records are read into. Entities are
// made through Make, so they go through the same record reading as those of a level.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("bip.zor", BipModel());
        RenderScene::SetCurrent(&scene);
        // These strings are registered before the level is installed, and the later calls of S in
        // the tests ask only for names on this list. A test using a new name should add it here.
        for (const char* text :
             {"Model", "bip.zor", "PlayerDef", "CollisionVolumeScale", "CoverCamera", "Horse1"})
            S(text);
        level.Install();
        Player::hooks = {};
    }
    void TearDown() override {
        Player::hooks = {};
        // The scene's entity list must let go of the entities before they are destroyed. The
        // managers follow later, since players hold model instances until then.
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        level.owned.clear();
        RenderScene::SetCurrent(nullptr);
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
    }
    int32_t S(const std::string& text) { return level.S(text); }

    template <class T>
    T* Make(std::vector<PropertyRecordDesc> properties, int32_t id, const char* name = nullptr) {
        EntityRecordDesc record;
        record.id = id;
        if (name) record.name = S(name);
        record.properties = std::move(properties);
        return level.ReadNew<T>(record);
    }
    // The volume is zero unless given. Players find the definition by its id, so it has to be made
    // before them.
    PlayerDef* Definition(int32_t id, Vec3 volume = {}) {
        PropertyValueDesc v;
        v.floats = {volume.x, volume.y, volume.z};
        return Make<PlayerDef>({Property(S("Model"), 1, {IntValue(0, S("bip.zor"))}),
                                Property(S("CollisionVolumeScale"), 6, {v})},
                               id);
    }
    // A player of that definition through LoadProperties (and FinishInit when started).
    Player* MakePlayer(int32_t defId, bool start) {
        // The offset of 500 keeps player ids apart from definition ids. Two players of the same
        // definition get the same id, as in the round trip test.
        Player* player =
            Make<Player>({Property(S("PlayerDef"), 2, {IntValue(defId)})}, 500 + defId);
        // Without the start step the player has its model and defaults, but outfitReady is not yet
        // set and the outfit stays unbuilt.
        player->LoadProperties();
        if (start) player->FinishInit();
        return player;
    }

    std::shared_ptr<CountingFileSource> files;
    RenderScene scene;
    CollisionWorld collision;
    LevelFixture level;
};

TEST_F(PlayerTest, ConstructionAndLoadPropertiesSetThePlayersOwnDefaults) {
    // Made before the players, which look for their cover cameras while loading their properties.
    Camera* high = Make<Camera>({}, 800, "CoverCamera");
    struct Case {
        Vec3 volume;
        float step;
    } cases[] = {{{0, 0, 0}, 0.5f}, {{0.5f, 0.99f, 1}, 0.5f}, {{0.5f, 1.0f, 1}, 0.6f}};
    int32_t id = 1;
    for (const Case& k : cases) {
        Definition(id, k.volume);
        Player* player = MakePlayer(id++, false);
        EXPECT_NEAR(player->stepOffset.z, k.step, 1e-6f) << k.volume.y;
        EXPECT_FLOAT_EQ(player->slideAcceleration, 0.7f);
        EXPECT_EQ(player->returnWeaponSlot, -1);
        EXPECT_EQ(player->energyRefillMs, 240000);
        EXPECT_TRUE(player->applyMotionToTransform);
        ASSERT_NE(player->GetModel(), nullptr);
        // The player poses its model itself, through the bone aim controller installed on it.
        EXPECT_EQ(player->GetModel()->deferredEvaluation, AnimatedModelInstance::EvaluateAtOnce);
        EXPECT_NE(player->aimController, nullptr);
        // The level has only the high cover camera, which follows the player.
        EXPECT_EQ(player->coverCamera, high);
        EXPECT_EQ(player->coverCameraLow, nullptr);
        // One camera serves all cases, so each newly loaded player takes over as its target. The
        // cast is needed because the camera stores the player as a CameraTarget.
        EXPECT_EQ(high->settings.target1, static_cast<CameraTarget*>(player));
    }
}

TEST_F(PlayerTest, SlotsCountTheNodesNamedExactlyLikeTheirWordInAnyCase) {
    Definition(1);
    Player* player = MakePlayer(1, false);
    // _BOOTS, _COAT, _HAT, _PANTS, _HEAD: "_HATS" and "Mesh_HAT1" do not count.
    const int32_t expected[Player::OutfitSlotCount] = {1, 0, 3, 0, 0};
    for (int32_t k = 0; k < Player::OutfitSlotCount; ++k)
        EXPECT_EQ(player->outfitPartCounts[k], expected[k]) << Player::OutfitSlotWords[k];
    // A missing model counts as having no parts.
    EXPECT_EQ(Player::CountOutfitParts(nullptr, "_HAT"), 0);
}

TEST_F(PlayerTest, TheOutfitIsBuiltOnlyOnceTheLevelStarted) {
    Definition(1);
    Player* player = MakePlayer(1, false);
    const AnimatedModelInstance* before = player->GetModel();
    // Written directly to the field, so the rebuild below is the only thing that could act on it.
    // Before the start it must leave the very same model instance in place.
    player->outfitParts[2] = 1;
    player->RebuildOutfitModel();
    EXPECT_EQ(player->GetModel(), before);
    for (const char* node : {"Mesh_HAT1", "Mesh_hat2", "Mesh_HAT10"})
        EXPECT_TRUE(HasMeshes(*player, node)) << node;

    player->outfitParts[2] = 0;
    player->FinishInit();
    EXPECT_TRUE(player->outfitReady);
    ASSERT_NE(player->GetModel(), nullptr);
    // These nodes come from the three dummies and have to be looked up again on each new model,
    // because the old model's nodes go with it.
    EXPECT_NE(player->barrelNode, nullptr);
    EXPECT_NE(player->pivotNode, nullptr);
    EXPECT_NE(player->headNode, nullptr);
    EXPECT_EQ(player->aimController.use_count(), 2); // the player's and the new model's
    // A single instance means that the replaced model was released and not merely detached.
    EXPECT_EQ(ModelManager::GetInstance()->GetInstanceCount(), 1u);
}

TEST_F(PlayerTest, AWornPartKeepsTheNodesThatContainItsNumber) {
    Definition(1);
    // One player goes through all cases, so each row builds on the one before. Hat 10 chosen in
    // the third row is still worn in the rows that change boots or are ignored.
    Player* player = MakePlayer(1, true);
    struct Case {
        int32_t slot, part;
        bool hat1, hat2, hat10, boots1;
    } cases[] = {
        // Part 0 is number 1, which "Mesh_HAT10" also contains.
        {2, 0, true, false, true, true},
        {2, 1, false, true, false, true},
        {2, 9, false, false, true, true},
        {0, 1, false, false, true, false},
        // Ignored: outside the slots, or below part 0.
        {5, 0, false, false, true, false},
        {-1, 0, false, false, true, false},
        {2, -3, false, false, true, false},
    };
    for (const Case& k : cases) {
        // Part 1 is number 2, so "Mesh_hat2" must reappear after the first row stripped it: a
        // rebuild starts from a complete model. Part 9 is accepted although the slot counts three
        // hats, and boots part 1 strips "Boot_BOOTS1", which lacks a 2.
        player->SetOutfitPart(k.slot, k.part);
        const std::string what = std::to_string(k.slot) + "/" + std::to_string(k.part);
        EXPECT_EQ(HasMeshes(*player, "Mesh_HAT1"), k.hat1) << what;
        EXPECT_EQ(HasMeshes(*player, "Mesh_hat2"), k.hat2) << what;
        EXPECT_EQ(HasMeshes(*player, "Mesh_HAT10"), k.hat10) << what;
        EXPECT_EQ(HasMeshes(*player, "Boot_BOOTS1"), k.boots1) << what;
        EXPECT_TRUE(HasMeshes(*player, "Body")) << what;
    }
    // The rejected -3 did not overwrite the stored part either.
    EXPECT_EQ(player->outfitParts[2], 9);
    EXPECT_EQ(ModelManager::GetInstance()->GetInstanceCount(), 1u);
}

TEST_F(PlayerTest, TheRebuiltModelKeepsTheLoopFlagAndTheLodDistances) {
    Definition(1);
    Player* player = MakePlayer(1, true);
    // These settings live on the model instance, which a change of outfit replaces, so they must
    // be carried over to the new one.
    player->GetModel()->lodDistances = {1.0f, 2.0f, 3.0f, 4.0f};
    player->GetModel()->EnsurePlayer()->looping = false;
    player->SetOutfitPart(2, 1);
    const AnimatedModelInstance* m = player->GetModel();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lodDistances[3], 4.0f);
    ASSERT_NE(m->player, nullptr);
    EXPECT_FALSE(m->player->looping);
    EXPECT_EQ(m->deferredEvaluation, AnimatedModelInstance::EvaluateAtOnce);
    EXPECT_EQ(player->aimController.use_count(), 2);
}

TEST_F(PlayerTest, ARandomOutfitDrawsWithinEachSlotsParts) {
    Definition(1);
    Player* player = MakePlayer(1, true);
    // The slots have 1, 0 and 3 parts: one part or none can only give 0, three give 0 to 2. The
    // rounds check the range, not that each hat turns up.
    for (int round = 0; round < 20; ++round) {
        player->RandomizeOutfit();
        EXPECT_EQ(player->outfitParts[0], 0);
        EXPECT_EQ(player->outfitParts[1], 0);
        EXPECT_GE(player->outfitParts[2], 0);
        EXPECT_LE(player->outfitParts[2], 2);
    }
}

int32_t IntAt(const ByteBuffer& bytes, uint32_t at) {
    int32_t v = 0;
    // Copied bytewise, as the offset need not be aligned for an int. The caller makes sure that
    // four bytes are there.
    std::memcpy(&v, bytes.Data() + at, 4);
    return v;
}

TEST_F(PlayerTest, TheCommonRecordRoundTripsWithTheHorseName) {
    // Selects the common record, which holds the progress alone, without a controller's record in
    // front.
    Player::hooks.isCommonPass = [] { return true; };
    Definition(1);
    Player* player = MakePlayer(1, true);
    player->level = 2;
    player->experience = 40;
    player->bonusXpPool = 7;
    player->energy = 3;
    player->maxEnergy = 5;
    player->energyRefillMs = 1000;
    player->maxHealthBonus = 20;
    player->lastRegenTime = 1234;
    player->outfitParts[2] = 1;
    LevelDef levelDef;

    for (const char* horse : {"", "Horse1"}) {
        // The empty name stands for having no default vehicle, so both the bare and the named form
        // of the record are covered.
        Entity* mount = *horse ? Make<Deco>({}, 900, horse) : nullptr;
        levelDef.SetDefaultVehicle(mount);
        MemoryStream out;
        EXPECT_EQ(player->Save(out), 1);
        const ByteBuffer& bytes = out.GetBuffer();
        const uint32_t n = uint32_t(std::strlen(horse));
        ASSERT_GE(bytes.Size(), Player::ProgressRecordSize + 2 + n) << horse;
        // Fifteen ints, 60 bytes: the values set above, then -1 for no weapon slot and the five
        // outfit parts, where the third is the hat. The field at byte 12 is compared with itself,
        // so its value is left open.
        const int32_t fields[] = {2, 40, 7, IntAt(bytes, 12), 3, 5, 1000, 20, 1234, -1, 0, 0,
                                  1, 0,  0};
        for (uint32_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ(IntAt(bytes, 4 * i), fields[i]) << i;
        // The name's length follows as two bytes, low byte first, and then the name without a
        // terminator: "Horse1" gives 6 and begins at byte 62.
        EXPECT_EQ(bytes.Data()[60] | bytes.Data()[61] << 8, int(n)) << horse;
        EXPECT_EQ(std::memcmp(bytes.Data() + 62, horse, n), 0);

        Player* copy = MakePlayer(1, true);
        // Cleared so that the vehicle found after Load can only come from the name in the record.
        levelDef.SetDefaultVehicle(nullptr);
        MemoryStream in(bytes.Data(), bytes.Size(), PooledString());
        EXPECT_TRUE(copy->Load(in)) << horse;
        EXPECT_EQ(copy->experience, 40);
        EXPECT_EQ(copy->bonusXpPool, 7);
        EXPECT_EQ(copy->maxEnergy, 5);
        EXPECT_EQ(copy->maxHealthBonus, 20);
        EXPECT_EQ(copy->lastRegenTime, 1234);
        EXPECT_EQ(copy->outfitParts[2], 1);
        // Loading also rebuilds the model: part 1 is number 2, which "Mesh_HAT1" does not contain.
        EXPECT_FALSE(HasMeshes(*copy, "Mesh_HAT1"));
        EXPECT_EQ(levelDef.GetDefaultVehicle(), mount) << horse;
    }
}

// The bytes of a record with these level, weapon slot and parts, and no horse.
std::vector<uint8_t> Record(int32_t level, int32_t slot, int32_t part) {
    std::vector<uint8_t> bytes;
    const auto put = [&](int32_t v) {
        // Low byte first, through an unsigned value so that negative numbers shift cleanly.
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    };
    // Ten ints and five parts make 60 bytes, and the two zero bytes of an empty name bring the
    // record to 62.
    for (int32_t v : {level, 1, 2, 0, 3, 4, 5, 6, 7, slot}) put(v);
    for (int k = 0; k < Player::OutfitSlotCount; ++k) put(part);
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

TEST_F(PlayerTest, ALoadedRecordIsClampedToWhatTheGameHas) {
    Player::hooks.isCommonPass = [] { return true; };
    PlayerDef* def = Definition(1);
    Player* player = MakePlayer(1, true);
    // The fixture's model has 1, 0, 3, 0 and 0 parts in its slots: a part it lacks is the
    // first; in a slot without parts nothing is worn whatever the number.
    constexpr int32_t Max = INT32_MAX;
    struct Case {
        int32_t levels, level, slot, part;
        int32_t wantLevel, wantSlot;
        int32_t wantParts[Player::OutfitSlotCount];
    } cases[] = {
        {3, 999, -7, -3, 2, -1, {0, 0, 0, 0, 0}},
        {3, -5, 0, 2, 0, -1, {0, 2, 2, 2, 2}}, // no weapon slots: slot 0 is none
        {3, 1, -1, 0, 1, -1, {0, 0, 0, 0, 0}},
        {0, 4, 3, 1, 0, -1, {0, 1, 1, 1, 1}}, // an empty level list counts as one level
        {3, 1, -1, Max, 1, -1, {0, Max, 0, Max, Max}},
    };
    for (const Case& k : cases) {
        // The level list is changed on the definition the player already uses, so Load must read
        // its size at that moment. With three levels 999 becomes 2 and -5 becomes 0.
        def->levels.levels.assign(size_t(k.levels), PlayerLevelTable::Level{});
        const std::vector<uint8_t> bytes = Record(k.level, k.slot, k.part);
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString());
        player->Load(in);
        EXPECT_EQ(player->level, k.wantLevel) << k.level;
        EXPECT_EQ(player->returnWeaponSlot, k.wantSlot) << k.slot;
        // Part 2 fits the three hats and stays, but falls back to 0 for the single boots. In the
        // slots without parts a number of 0 or more is kept as it is.
        for (int32_t slot = 0; slot < Player::OutfitSlotCount; ++slot)
            EXPECT_EQ(player->outfitParts[slot], k.wantParts[slot]) << k.part << " in " << slot;
    }
}

TEST_F(PlayerTest, ACutRecordFailsAndChangesNothing) {
    Player::hooks.isCommonPass = [] { return true; };
    Definition(1);
    Player* player = MakePlayer(1, true);
    player->experience = 99;
    const std::vector<uint8_t> bytes = Record(1, -1, 2);
    // The cuts fall before the record, after its first int, inside the weapon slot, one byte short
    // of the last part and inside the name's length. As even the last one changes nothing, the
    // whole record has to be read before any field is set.
    for (uint32_t cut : {0u, 4u, 39u, 59u, 61u}) {
        MemoryStream in(bytes.data(), cut, PooledString());
        EXPECT_FALSE(player->Load(in)) << cut;
        EXPECT_EQ(player->experience, 99) << cut;
        EXPECT_EQ(player->outfitParts[2], 0) << cut;
    }
}

// The level pass: the controller's record first, then the character's; a load while riding gets
// the player off the vehicle first.
TEST_F(PlayerTest, TheLevelRecordPutsTheControllersRecordFirst) {
    static int dismounts = 0;
    static int32_t controllerWord = 0;
    // Statics keep their value when the test is repeated in one process, so the count starts over.
    // Being static, both can be used in the hooks below without a capture.
    dismounts = 0;
    // With isCommonPass left unset, Save and Load take the level record, which is what brings the
    // controller hooks into play.
    Player::hooks.saveController = [](WritableStream& out) { out.Write("CTRL", 4); };
    Player::hooks.loadController = [](Stream& in) { return in.Read(&controllerWord, 4) == 4; };
    Player::hooks.dismountAndReset = [](Player& p) {
        ++dismounts;
        // The hook stands in for the whole dismount, so it has to clear the vehicle itself for
        // IsRiding to turn false.
        p.ridden = nullptr;
    };
    Definition(1);
    Player* player = MakePlayer(1, true);
    MemoryStream out;
    player->Save(out);
    const ByteBuffer& bytes = out.GetBuffer();
    ASSERT_GT(bytes.Size(), 4u);
    EXPECT_EQ(std::memcmp(bytes.Data(), "CTRL", 4), 0);

    Deco* horse = Make<Deco>({}, 902);
    player->ridden = horse;
    MemoryStream in(bytes.Data(), bytes.Size(), PooledString());
    EXPECT_TRUE(player->Load(in));
    EXPECT_EQ(dismounts, 1);
    EXPECT_FALSE(player->IsRiding());
    // The hook read the four bytes unchanged into the int, so comparing memory works in either
    // byte order.
    EXPECT_EQ(std::memcmp(&controllerWord, "CTRL", 4), 0);
    // A controller record cut short stops the load.
    MemoryStream cut(bytes.Data(), 2, PooledString());
    // The hook gets 2 of its 4 bytes and returns false, which must become the result of Load.
    EXPECT_FALSE(player->Load(cut));
}

TEST_F(PlayerTest, WhileRidingThePlayerStandsWhereItsVehicleIs) {
    Definition(1);
    Player* player = MakePlayer(1, false);
    EntityRecordDesc record;
    record.id = 901;
    // x and z differ from each other and from the player's own zero, so each check below shows
    // which place was used.
    record.position[0] = 4.0f;
    record.position[2] = 6.0f;
    Deco* horse = level.ReadNew<Deco>(record);
    ASSERT_NE(horse->GetTransform(), nullptr);
    EXPECT_FLOAT_EQ(player->GetNodePosition().x, 0.0f);
    player->ridden = horse;
    EXPECT_FLOAT_EQ(player->GetNodePosition().x, 4.0f);
    // The static position takes the vehicle's place too, so code that reads only globalPosition
    // follows the ride.
    player->PublishPosition();
    EXPECT_FLOAT_EQ(Player::globalPosition.z, 6.0f);
    // Lets go of the horse before TearDown destroys the entities.
    player->ridden = nullptr;
}

} // namespace
