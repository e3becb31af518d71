/*
 * Reads characters and their definitions from level records built in memory and checks what
 * initialisation makes of them: definition, state machine, collision bodies, weapons, name text
 * and list entries. SetUp loads a state machine called "character" and fills the string table;
 * Make turns a list of properties into an object, and MakeCharacter also runs InitFromDefinition
 * on it. Links go by record id, so a definition is read before the character that names it. Tests
 * with models or weapons call LoadProperties instead, followed by FinishInit for the weapons. The
 * last tests need no records and use a bare TestActor.
 */
#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The step height a character keeps unless its volume makes it step higher.
constexpr float Third = 1.0f / 3.0f;

// With a volume near zero the body is 0.4 wide and half the model's height. Otherwise x and y come
// from the volume and z is the height less the step: 2.0 - 0.6 = 1.4. Where the step is more than
// the height, the two are added instead: 0.2 + 1/3, or 0.5 + 0.6 = 1.1. From y = 1.0 on the step
// is 0.6.
TEST(ActorCapsuleTest, ExtentsFollowTheVolumeScaleTheModelHeightAndTheStep) {
    struct Case {
        const char* what;
        Vec3 volume;
        float height;
        Vec3 extents;
        float step;
    } cases[] = {
        {"zero volume: default width, half the height", {0, 0, 0}, 1.8f, {0.4f, 0.4f, 0.9f}, Third},
        {"within 5e-5 of zero", {4e-5f, -4e-5f, 0}, 2.0f, {0.4f, 0.4f, 1.0f}, Third},
        {"y = 1.0 steps higher", {0.5f, 1.0f, 1.0f}, 2.0f, {0.5f, 1.0f, 1.4f}, 0.6f},
        {"y = 0.99 keeps the step", {0.5f, 0.99f, 1.0f}, 2.0f, {0.5f, 0.99f, 2.0f - Third}, Third},
        {"a model lower than the step",
         {0.5f, 0.5f, 1.0f},
         0.2f,
         {0.5f, 0.5f, 0.2f + Third},
         Third},
        {"a large low model", {2.0f, 1.5f, 1.0f}, 0.5f, {2.0f, 1.5f, 1.1f}, 0.6f},
    };
    for (const Case& k : cases) {
        // Made anew for each case, because CapsuleExtents takes the step by reference and raises
        // it to 0.6 for large volumes.
        Vec3 step{0.0f, 0.0f, Third};
        const Vec3 e = Actor::CapsuleExtents(k.volume, k.height, {0, 0, -1}, step);
        EXPECT_NEAR(e.x, k.extents.x, 1e-5f) << k.what;
        EXPECT_NEAR(e.y, k.extents.y, 1e-5f) << k.what;
        EXPECT_NEAR(e.z, k.extents.z, 1e-5f) << k.what;
        // Guards the case of a model lower than the step, where a plain subtraction would give a
        // negative size.
        EXPECT_GT(e.z, 0.0f) << k.what;
        EXPECT_NEAR(step.z, k.step, 1e-6f) << k.what;
    }
}

// Characters and definitions read from level records, with the character machine loaded and a
// collision world to stand in.
class ActorInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        W writer;
        // Idle comes first in the machine, so a character that starts in Walk must have found the
        // state by its name and not by taking index 0.
        writer.machines.push_back(
            W::Machine{"character",
                       {},
                       {State("Idle"), State("Walk"),
                        State("TakeCover", {{"StateType", 1}, {"coverActionList", 40}})}});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        ASSERT_TRUE(registry.LoadStream(stream));
        // The scene's string table is filled once: objects keep pointers into it.
        for (const char* text :
             {"State", "state", "character", "Walk", "Idle", "nomachine", "NPCDef", "VehicleDef",
              "PlayerDef", "CollisionVolumeScale", "Health", "nameTextID", "NAME_A", "NAME_B",
              "NAME_C", "Model", "tall.zor", "flat.zor", "Weapon"})
            S(text);
        // Installed once the table is complete. The texts that the tests pass to S are all in the
        // list above; a test with a new property name or value needs it added there, or the table
        // grows while objects point into it.
        level.Install();
    }
    void TearDown() override {
        // The scene lists the entities by plain pointer, so they are taken out before clear
        // destroys them. The state collections go last, after the characters whose states come
        // from them.
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        level.owned.clear();
        ActorStateCollection::DestroyAll();
    }

    // The helpers below write one property each, and the number given to Property has to suit the
    // values: 5 goes with a pair of texts, 2 with ids of other objects, 6 with a vector, 1 with
    // labels. Texts are stored as indices into the string table.
    PropertyRecordDesc Pair(const char* name, const char* a, const char* b) {
        PropertyValueDesc v;
        v.first = S(a);
        v.second = S(b);
        return Property(S(name), 5, {v});
    }
    PropertyRecordDesc Link(const char* name, int32_t id) {
        return Property(S(name), 2, {IntValue(id)});
    }
    PropertyRecordDesc Vector(const char* name, float x, float y, float z) {
        PropertyValueDesc v;
        v.floats = {x, y, z};
        return Property(S(name), 6, {v});
    }
    PropertyRecordDesc Names(const char* name, std::vector<const char*> labels) {
        std::vector<PropertyValueDesc> values;
        // The label is the second argument; the number in front of it stays 0.
        for (const char* label : labels) values.push_back(IntValue(0, S(label)));
        return Property(S(name), 1, values);
    }
    int32_t S(const std::string& text) { return level.S(text); }

    template <class T>
    T* Make(std::vector<PropertyRecordDesc> properties, int32_t id) {
        // Every object made here stands at x = 3, which the definition test looks for in the
        // body's position. The level's owned list keeps the object, so the pointer returned is
        // good until TearDown or until a test erases it. Ids have to differ within a test, since
        // links are resolved by them.
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = 3.0f;
        record.properties = std::move(properties);
        bool read = false;
        T* object = level.ReadNew<T>(record, &read);
        EXPECT_TRUE(read);
        return object;
    }
    template <class T>
    T* MakeCharacter(std::vector<PropertyRecordDesc> properties, int32_t id = 100) {
        // Initialises the character directly. A character that needs its model or its weapons is
        // made with Make and LoadProperties instead.
        T* actor = Make<T>(std::move(properties), id);
        actor->InitFromDefinition(nullptr);
        return actor;
    }
    // A definition of the character machine starting in Walk.
    template <class T>
    T* Definition(int32_t id, Vec3 volume = {}) {
        // The default volume of zero gives the default width and half the height; a y of 1 or more
        // gives the higher step.
        return Make<T>({Pair("State", "character", "Walk"),
                        Vector("CollisionVolumeScale", volume.x, volume.y, volume.z),
                        Property(S("Health"), 0, {FloatValue(80.0f)}),
                        Names("nameTextID", {"NAME_A", "NAME_B", "NAME_C"})},
                       id);
    }
    static const char* StateName(const Actor& a) {
        return a.currentState ? a.currentState->GetData()->name->c_str() : "";
    }

    // Declared before the level, so the world is still there when the bodies of the level's
    // characters leave it.
    CollisionWorld collision;
    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
    LevelFixture level;
};

TEST_F(ActorInitTest, EachKindFindsItsDefinitionThroughItsOwnLink) {
    Definition<NPCDef>(1, {0.5f, 1.0f, 1.0f});
    Definition<VehicleDef>(2);
    Definition<PlayerDef>(3);
    // All three characters carry all three links, so a kind that followed another's link would end
    // up with the wrong id.
    const auto links = [&] {
        return std::vector<PropertyRecordDesc>{Link("NPCDef", 1), Link("VehicleDef", 2),
                                               Link("PlayerDef", 3)};
    };
    Npc* npc = MakeCharacter<Npc>(links(), 10);
    Vehicle* vehicle = MakeCharacter<Vehicle>(links(), 11);
    Player* player = MakeCharacter<Player>(links(), 12);
    ASSERT_NE(npc->definition, nullptr);
    EXPECT_EQ(npc->definition->GetId(), 1);
    ASSERT_NE(vehicle->definition, nullptr);
    EXPECT_EQ(vehicle->definition->GetId(), 2);
    ASSERT_NE(player->definition, nullptr);
    EXPECT_EQ(player->definition->GetId(), 3);

    // The definition's machine and first state, health and a name of its list.
    EXPECT_STREQ(StateName(*npc), "Walk");
    EXPECT_EQ(npc->stateIndex, registry.GetMachine(0)->FindState(PooledString("Walk")));
    EXPECT_FLOAT_EQ(npc->maxHealth, 80.0f);
    // A new character starts at full health, the 80 of the definition.
    EXPECT_FLOAT_EQ(npc->GetHealthRatio(), 1.0f);
    EXPECT_EQ(npc->definition->nameTextIds.size(), 3u);
    EXPECT_EQ(npc->stateCollections.size(), 1u);
    EXPECT_EQ(npc->collectionIndex, 0);

    // Without a model the height is 1.8: the large NPC steps 0.6, the others keep 1/3 and take
    // the default width. The body stands in the collision world where the character stands.
    ASSERT_NE(npc->capsuleBody, nullptr);
    // The volume's y of 1.0 raises the step to 0.6, leaving 1.8 - 0.6 = 1.2 for the body. The
    // vehicle's volume is zero, so its body gets half of 1.8.
    EXPECT_NEAR(npc->stepOffset.z, 0.6f, 1e-6f);
    EXPECT_NEAR(npc->capsuleBody->scale.z, 1.8f - 0.6f, 1e-5f);
    EXPECT_NEAR(vehicle->capsuleBody->scale.x, 0.4f, 1e-6f);
    EXPECT_NEAR(vehicle->capsuleBody->scale.z, 0.9f, 1e-6f);
    EXPECT_NEAR(vehicle->stepOffset.z, Third, 1e-6f);
    EXPECT_FLOAT_EQ(npc->capsuleBody->position.x, 3.0f);
    EXPECT_FALSE(npc->capsuleBody->isStatic);
    EXPECT_EQ(npc->capsuleBody->owner, npc);
    EXPECT_EQ(npc->probeBody->scale.z, npc->capsuleBody->scale.z);
    const auto& registered = collision.GetRegisteredObjects();
    // The two bodies have the same height, but the capsule alone is registered, and once: a
    // registered probe would be an obstacle to its own character.
    EXPECT_EQ(std::count(registered.begin(), registered.end(), npc->capsuleBody.get()), 1);
    EXPECT_EQ(std::count(registered.begin(), registered.end(), npc->probeBody.get()), 0);
    EXPECT_EQ(npc->collisionWorld, &collision);
}

// A model of one box of that height standing on z = 0.
std::vector<uint8_t> BoxModel(float height) {
    ModelDescription model = PlainModel();
    ModelMeshDescription& mesh = model.groups[0].meshes[0].second;
    // The centre sits at half the height and the half size is the same, so the box reaches from 0
    // to height. The bounds are not worked out from the box and have to be set to match.
    mesh.subMeshes[0] = MakeBoxSubMesh({0, 0, 0.5f * height}, {0.5f, 0.5f, 0.5f * height});
    mesh.boundsMin = {-0.5f, -0.5f, 0.0f};
    mesh.boundsMax = {0.5f, 0.5f, height};
    return WriteModel(model);
}

TEST_F(ActorInitTest, TheBodyTakesTheHeightOfTheDefinitionsModel) {
    // The files and the current render scene have to be in place before LoadProperties, which
    // loads the model named by the definition.
    auto files = CountingFileSource::Install();
    files->Add("tall.zor", BoxModel(2.4f));
    files->Add("flat.zor", BoxModel(0.2f));
    RenderScene scene;
    RenderScene::SetCurrent(&scene);
    // Zero volume: half of 2.4. A y of 1.0: 2.4 less the step of 0.6. The flat model is lower than
    // its step, so the two are added: 0.2 + 1/3, about 0.53.
    struct Case {
        const char* model;
        Vec3 volume;
        float height;
    } cases[] = {
        {"tall.zor", {0, 0, 0}, 1.2f},
        {"tall.zor", {0.5f, 1.0f, 1.0f}, 2.4f - 0.6f},
        {"flat.zor", {0.5f, 0.5f, 1.0f}, 0.2f + Third},
    };
    int32_t id = 1;
    for (const Case& k : cases) {
        Make<NPCDef>({Pair("State", "character", "Walk"),
                      Vector("CollisionVolumeScale", k.volume.x, k.volume.y, k.volume.z),
                      Property(S("Model"), 1, {IntValue(0, S(k.model))})},
                     id);
        // The offset of 50 keeps the character's id apart from those of the definitions, which
        // count up from 1.
        Npc* npc = Make<Npc>({Link("NPCDef", id)}, id + 50);
        npc->LoadProperties();
        ASSERT_NE(npc->GetModel(), nullptr) << k.model;
        EXPECT_NEAR(npc->capsuleBody->scale.z, k.height, 1e-4f) << k.model;
        ++id;
    }
    // Done here and not left to TearDown: the characters hold models, so they must go before the
    // render scene, a local, and before the managers shut down below. TearDown then finds the list
    // empty.
    for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
    level.owned.clear();
    RenderScene::SetCurrent(nullptr);
    ModelManager::Destroy();
    ShutdownMeshData();
    AnimationCache::Destroy();
    FileSystem::DestroyInstance();
}

TEST_F(ActorInitTest, AnNpcEquipsTheWeaponsOfItsDefinitionUpToTheFirstThatIsNone) {
    WeaponDef* rifle = Make<WeaponDef>({}, 10);
    WeaponDef* knife = Make<WeaponDef>({}, 11);
    Make<Deco>({}, 12);
    // The list is cut at the first link that does not lead to a weapon and not merely thinned out:
    // {11, 99, 10} leaves the knife alone, though 10 is a valid rifle. A link to an object of
    // another kind, the deco, ends it in the same way.
    struct Case {
        const char* what;
        std::vector<int32_t> links;
        std::vector<const WeaponDef*> slots;
    } cases[] = {
        {"two weapons in order", {10, 11}, {rifle, knife}},
        {"a link to no object ends the list", {11, 99, 10}, {knife}},
        {"a link to a deco ends the list", {10, 12, 11}, {rifle}},
        {"no weapons", {}, {}},
    };
    int32_t id = 20;
    for (const Case& k : cases) {
        std::vector<PropertyValueDesc> links;
        for (int32_t link : k.links) links.push_back(IntValue(link));
        std::vector<PropertyRecordDesc> properties = {Pair("State", "character", "Walk")};
        // A definition without weapons gets no "Weapon" property at all, not an empty one.
        if (!links.empty()) properties.push_back(Property(S("Weapon"), 2, links));
        Make<NPCDef>(properties, id);
        Npc* npc = Make<Npc>({Link("NPCDef", id)}, id + 50);
        npc->LoadProperties();
        npc->FinishInit();
        EXPECT_EQ(npc->GetOwner(), npc) << k.what;
        ASSERT_EQ(npc->GetSlotCount(), int32_t(k.slots.size())) << k.what;
        for (size_t i = 0; i < k.slots.size(); ++i)
            EXPECT_EQ(npc->GetSlot(int32_t(i))->definition, k.slots[i]) << k.what;
        // The NPC takes one of its weapons at random.
        if (k.slots.empty())
            EXPECT_EQ(npc->currentWeapon, nullptr) << k.what;
        else
            EXPECT_NE(std::find(k.slots.begin(), k.slots.end(), npc->currentWeapon), k.slots.end())
                << k.what;
        ++id;
    }
}

TEST_F(ActorInitTest, TheNpcsStepKeepsTheWeaponSoundUntilItsSlotsAreFree) {
    Make<WeaponDef>({}, 10);
    Make<NPCDef>({Pair("State", "character", "Walk"), Property(S("Weapon"), 2, {IntValue(10)})},
                 20);
    Npc* npc = Make<Npc>({Link("NPCDef", 20)}, 70);
    npc->LoadProperties();
    npc->FinishInit();
    // The label is stored although there is nothing to play the sound; it is the next Update that
    // sets it back to "none".
    npc->PlayWeaponSound(PooledString("shot"));
    EXPECT_EQ(npc->GetCurrentSoundLabel(), PooledString("shot"));
    // Without a sound manager nothing plays: the step finds every slot free.
    npc->Update(40);
    EXPECT_EQ(npc->GetCurrentSoundLabel(), PooledString("none"));
}

TEST_F(ActorInitTest, EnteringCoverPlacesTheActorAndLeavingTheEntryRemembersThePose) {
    Npc* npc = MakeCharacter<Npc>({Pair("State", "character", "Idle")});
    npc->SetMoveMode(Actor::ModeCover);
    npc->coverPosition = {5.0f, 6.0f, 7.0f};
    npc->enteringCover = true;
    // Together with enteringCover this prepares the entry: the change to TakeCover has to move the
    // actor to coverPosition and clear enteringCover.
    npc->forceStateChange = true;
    ASSERT_EQ(npc->SetStateByLabel(PooledString("TakeCover")), 1);
    EXPECT_FALSE(npc->enteringCover);
    EXPECT_FLOAT_EQ(npc->GetTransform()->position.y, 6.0f);
    EXPECT_FLOAT_EQ(npc->preCoverPosition.y, 0.0f) << "the entry state is not left yet";
    // Moved while in cover, so that the pose remembered can be told from the cover position:
    // leaving must store z = 3 and not 7.
    npc->GetTransform()->position = {1.0f, 2.0f, 3.0f};
    ASSERT_EQ(npc->SetStateByLabel(PooledString("Idle")), 1);
    EXPECT_FLOAT_EQ(npc->preCoverPosition.z, 3.0f);
    // Leaving stores the position but does not move the actor.
    EXPECT_FLOAT_EQ(npc->GetTransform()->position.z, 3.0f);
}

TEST_F(ActorInitTest, ALinkToAnythingButADefinitionOfTheKindCountsAsNone) {
    Definition<VehicleDef>(1);
    Make<Deco>({}, 2);
    // A link counts only when the object exists, is a definition of the character's own kind and
    // is named by that kind's own property. The cases break these one at a time, and the last has
    // no link.
    struct Case {
        const char* what;
        std::vector<PropertyRecordDesc> properties;
    } cases[] = {
        {"a vehicle definition", {Link("NPCDef", 1)}},
        {"a deco", {Link("NPCDef", 2)}},
        {"no object", {Link("NPCDef", 99)}},
        {"only another kind's link", {Link("VehicleDef", 1)}},
        {"no link", {}},
    };
    int32_t id = 10;
    for (Case& k : cases) {
        Npc* npc = MakeCharacter<Npc>(std::move(k.properties), id++);
        EXPECT_EQ(npc->definition, nullptr) << k.what;
        // No "State" either: an empty collection that refuses every request.
        EXPECT_EQ(npc->stateIndex, -1) << k.what;
        EXPECT_EQ(npc->currentState, nullptr) << k.what;
        // Even a forced change is refused, since there is no state to change to; 0 is the answer
        // for a refusal, 1 for a change made.
        EXPECT_EQ(npc->SetState(0, true), 0) << k.what;
        EXPECT_EQ(npc->SetStateByLabel(PooledString("Idle")), 0) << k.what;
        EXPECT_EQ(npc->PlayAction(1), 0) << k.what;
        EXPECT_EQ(npc->nameTextId, -1) << k.what;
        ASSERT_NE(npc->capsuleBody, nullptr) << k.what;
        // Without model or definition the height is 1.8 and the volume zero, so the body is still
        // made, at half of 1.8.
        EXPECT_NEAR(npc->capsuleBody->scale.z, 0.9f, 1e-6f) << k.what;
        // A step without any state has to pass without reading one.
        npc->Update(40);
    }
}

TEST_F(ActorInitTest, WithoutADefinitionTheOwnStatePropertyNamesTheMachine) {
    // The property is written "state" here and "State" below and in the cover test.
    Npc* npc = MakeCharacter<Npc>({Pair("state", "character", "Walk")});
    EXPECT_EQ(npc->definition, nullptr);
    EXPECT_STREQ(StateName(*npc), "Walk");
    Npc* unknown = MakeCharacter<Npc>({Pair("State", "nomachine", "Walk")}, 101);
    // A machine that the registry does not know leaves the character without a state, just as no
    // property would.
    EXPECT_EQ(unknown->stateIndex, -1);
    EXPECT_EQ(unknown->SetState(0, true), 0);
}

TEST_F(ActorInitTest, NameTextsAreDrawnFromTheDefinitionsList) {
    NPCDef* def = Definition<NPCDef>(1);
    def->LoadProperties();
    // The list is replaced after the definition has loaded its own, so the ids 7 to 9 are the ones
    // drawn from.
    def->nameTextIds = {7, 8, 9};
    Npc* npc = MakeCharacter<Npc>({Link("NPCDef", 1)}, 10);
    std::vector<int32_t> seen;
    // The first value checked is the one drawn at initialisation, the others come from
    // RollNameTextId. If the three ids are equally likely, the chance that 40 draws miss one of
    // them is about 3 * (2/3)^40, less than one in a million.
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(npc->nameTextId >= 7 && npc->nameTextId <= 9) << npc->nameTextId;
        seen.push_back(npc->nameTextId);
        npc->RollNameTextId();
    }
    std::sort(seen.begin(), seen.end());
    // unique drops neighbouring repeats, hence the sort before it; what is left is the count of
    // different ids.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), 3);

    // An empty list keeps -1.
    NPCDef* empty = Make<NPCDef>({Pair("State", "character", "Idle")}, 2);
    Npc* nameless = MakeCharacter<Npc>({Link("NPCDef", 2)}, 11);
    EXPECT_TRUE(empty->nameTextIds.empty());
    EXPECT_EQ(nameless->nameTextId, -1);
    // Drawing again from an empty list must leave -1 and not pick an index from nothing.
    nameless->RollNameTextId();
    EXPECT_EQ(nameless->nameTextId, -1);
}

TEST_F(ActorInitTest, EnablingAndHidingRegisterTheAimTargetAndTheReceiver) {
    Definition<NPCDef>(1);
    Npc* npc = MakeCharacter<Npc>({Link("NPCDef", 1)});
    // The list holds AimTarget pointers, and the address of that base can differ from the NPC's
    // own, so the cast comes before the comparison. Comparing with 1 also catches an entry made
    // twice. The lambda below does the same for the receivers.
    const auto aimed = [&] {
        const auto& items = AimTarget::aimTargets.Items();
        return std::count(items.begin(), items.end(), static_cast<AimTarget*>(npc)) == 1;
    };
    const auto receiving = [&] {
        const auto& items = DamageReceiver::receivers.Items();
        return std::count(items.begin(), items.end(), static_cast<DamageReceiver*>(npc)) == 1;
    };
    npc->SetEnabled(true);
    EXPECT_TRUE(aimed());
    EXPECT_TRUE(receiving());
    npc->SetEnabled(true); // listed once
    // Hiding takes the character out of the aim targets but leaves it able to receive damage;
    // disabling, further down, takes it out of both.
    npc->SetHidden(true);
    EXPECT_FALSE(aimed());
    EXPECT_TRUE(receiving());
    npc->SetHidden(false);
    EXPECT_TRUE(aimed());
    npc->SetEnabled(false);
    EXPECT_FALSE(aimed());
    EXPECT_FALSE(receiving());

    // Without health there is nothing to hit.
    Npc* ghost = MakeCharacter<Npc>({}, 101);
    ghost->SetEnabled(true);
    const auto& items = DamageReceiver::receivers.Items();
    EXPECT_EQ(std::count(items.begin(), items.end(), static_cast<DamageReceiver*>(ghost)), 0);
}

TEST_F(ActorInitTest, DestructionLeavesTheCollisionWorldAndTheLists) {
    Npc* npc = MakeCharacter<Npc>({});
    npc->SetEnabled(true);
    // The address is kept to be looked for after the body is gone; it is compared and not
    // followed.
    const CollisionBody* body = npc->capsuleBody.get();
    // Out of the scene's list first, since the erase below destroys the character.
    level.scene.entities.Remove(npc);
    level.owned.erase(std::find_if(level.owned.begin(), level.owned.end(),
                                   [&](const auto& e) { return e.get() == npc; }));
    const auto& registered = collision.GetRegisteredObjects();
    EXPECT_EQ(std::count(registered.begin(), registered.end(), body), 0);
    const auto& actors = Actor::allActors.Items();
    EXPECT_EQ(std::count(actors.begin(), actors.end(), static_cast<Actor*>(npc)), 0);
    EXPECT_EQ(DamageReceiver::receivers.size(), 0u);
}

TEST(ActorQueryTest, CollisionBitsHitIdsAndSolidity) {
    // A kind outside the three known ones gets the player's bit.
    const struct {
        Actor::Kind kind;
        uint32_t bit;
    } kinds[] = {{Actor::Kind::Player, 0x4000},
                 {Actor::Kind::Npc, 0x8000},
                 {Actor::Kind::Vehicle, 0x2000},
                 {Actor::Kind(7), 0x4000}};
    for (const auto& k : kinds) {
        TestActor a(k.kind);
        EXPECT_EQ(a.CharacterCollisionBit(), k.bit);
        // The argument is a mask of what the other side collides with: the actor is ignored when
        // its own bit is missing from it, whatever other bits are set.
        EXPECT_FALSE(a.IgnoresCollisionWith(k.bit | 0x1));
        EXPECT_TRUE(a.IgnoresCollisionWith(~k.bit));
    }

    TestActor a;
    a.RememberHit(5);
    a.RememberHit(127);
    // The ids next to the remembered ones, 6 and 128, must still hit, so remembering one id may
    // not cover its neighbour.
    const struct {
        int32_t id;
        bool hit;
    } hits[] = {{5, false}, {127, false}, {6, true}, {128, true}, {200, true}};
    for (const auto& h : hits) EXPECT_EQ(a.CanBeHitBy(h.id), h.hit) << h.id;
    a.ClearHits();
    EXPECT_TRUE(a.CanBeHitBy(5));
}

TEST_F(ActorStateTest, NoHitLandsInTheUntouchableStateAndSolidityFollowsTheState) {
    Load({State("Idle"), State("Untouchable", {{"navigationActionList", 63}}),
          State("Landing", {{"StateType", 4}, {"uncontrolledTypeList", 25}})});
    TestActor a;
    a.InitStateMachine(registry.GetMachine(0));
    a.SetEnabled(true);
    ASSERT_EQ(a.SetStateByLabel(PooledString("Idle")), 1);
    // The id 200 is not remembered anywhere in this test, so the refusal in the next state comes
    // from the state itself.
    EXPECT_TRUE(a.CanBeHitBy(200));
    EXPECT_TRUE(a.IsSolidForCharacters());
    ASSERT_EQ(a.SetStateByLabel(PooledString("Untouchable")), 1);
    EXPECT_FALSE(a.CanBeHitBy(200));
    EXPECT_FALSE(a.IsSolidForCharacters());
    // Back in Idle the actor would be solid again, as checked above, so what makes it passable now
    // is that it is dying.
    a.SetStateByLabel(PooledString("Idle"));
    a.dying = true;
    EXPECT_FALSE(a.IsSolidForCharacters());
}

TEST(ActorQueryTest, TheVelocityIsTheCameraTargetsSpareVector) {
    TestActor a;
    a.committedMotion.displacement = {1.0f, 2.0f, 3.0f};
    const CameraTarget& target = a;
    // Compares addresses: both calls give a reference to the same vector and not a copy, so the
    // camera sees the current displacement without being told of a change.
    EXPECT_EQ(&target.GetTargetAuxVector(), &a.GetVelocity());
    EXPECT_FLOAT_EQ(target.GetTargetAuxVector().y, 2.0f);
}

} // namespace
