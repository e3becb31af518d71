// Two lost-room doors read from their level records in a world with the player: door A at
// (10, 0, 0) and door B at (-20, 5, 0), each with a door model that has "MC_Dummy" one unit ahead
// and "Camera_Dummy" above it, a room model, a definition and a fixed door camera. Their ids are
// the sample text pack's "MENU_OPTIONS" (1) and "MENU_QUIT" (3); a third id entity, "MENU_PLAY"
// (0), has no door. The fast-travel menu is not built: the tests make its calls.
#include "game/objects/LostRoomDoor.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/EntityScriptHooks.h"
#include "game/script/LuaManager.h"
#include "platform/AndroidLog.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/SceneNode.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/TextPackWriter.h"
#include "world/Deco.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used both as the application's step time and as the argument of every door update, so the two
// clocks agree.
constexpr int32_t StepMs = 40;
// A door's id is the index of its id entity's name in the text pack, so these two numbers hold
// only for the sample pack that SetUp loads.
constexpr int32_t OptionsText = 1;
constexpr int32_t QuitText = 3;
constexpr float Near = 1e-4f;

// Node positions are relative to the door. With the stand one unit down, a door at (-20, 5, 0)
// puts the player at (-20, 4, 0). Without the stand, the model serves the test of the fallback to
// the model's own position.
ModelDescription DoorModel(bool withStand) {
    ModelDescription model = PlainModel();
    if (withStand) {
        ModelNodeDescription stand = Node("MC_Dummy", 0, 1);
        stand.position = {0.0f, -1.0f, 0.0f};
        model.nodes.push_back(stand);
    }
    ModelNodeDescription eye = Node("Camera_Dummy", 0, 1);
    eye.position = {0.0f, 2.0f, 1.5f};
    model.nodes.push_back(eye);
    return model;
}

// Null hooks give an empty list, so a door without hooks fails the comparison in a test instead of
// crashing it.
std::vector<int32_t> Fired(const EntityScriptHooks* hooks) {
    std::vector<int32_t> events;
    if (hooks)
        for (const auto& fired : hooks->GetFired()) events.push_back(fired.event);
    return events;
}

// What the doors asked of the gameplay state, in order.
std::vector<std::string> calls;

class LostRoomDoorTest : public ::testing::Test {
protected:
    // The pointers own nothing: level.owned holds the objects. The camera stays null when AddDoor
    // links a plain entity in its place.
    struct Door {
        LostRoomDoor* door = nullptr;
        Deco* deco = nullptr;
        WorldObject* room = nullptr;
        Camera* camera = nullptr;
    };

    void SetUp() override {
        System::SetApplication(&app, "LostRoomDoorTest");
        app.SetStepTime(StepMs);
        system.renderer->viewport = {0, 0, 960, 640};
        files = CountingFileSource::Install();
        // The three model files are registered before anything asks for them: the player loads
        // "hero.zor" further down, and the decos load theirs in AddDoor.
        files->Add("door.zor", WriteModel(DoorModel(true)));
        files->Add("bare.zor", WriteModel(DoorModel(false)));
        files->Add("hero.zor", WriteModel(PlainModel()));
        // The pack has to be on disk before it can be loaded, and loaded before any id entity is
        // read, because the door ids come from looking the names up in it.
        ASSERT_TRUE(TextPackWriter::Sample().Save(dir.File("texts")));
        texts.SetPackName(dir.File("texts").c_str());
        ASSERT_TRUE(texts.Load(0));
        SetSquareLens(node, 1.0f, 100.0f);
        node.Update();
        cameras = new CameraManager(&node);
        // The walking camera is active from the start, so a test can tell whether a door camera
        // took over by comparing the active settings with this object's address.
        walking.cameraType = CameraSettings::FixedCamera;
        cameras->SetCamera(&walking, 0, 1.0f, 0, false);

        rooms = new LostRoomRegistry();
        player = std::make_unique<Player>();
        player->CreateDefinitionModel(PooledString("hero.zor"));
        // The start position is away from the origin, so the zero position expected after an
        // interaction can only come from the door.
        player->SetTransform({3.0f, 4.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        level.scene.SetPlayer(player.get());

        // Every name the records use, before the one install of the string table.
        for (const char* name : {"Name",
                                 "Level",
                                 "MENU_OPTIONS",
                                 "MENU_QUIT",
                                 "MENU_PLAY",
                                 "Model",
                                 "door.zor",
                                 "bare.zor",
                                 "DefaultEnabled",
                                 "DoorDecoAnimationOpen",
                                 "DoorDecoAnimationClose",
                                 "DoorDecoAnimationIdle",
                                 "PlayerOpenAnimation",
                                 "PlayerIdleAnimation",
                                 "PlayerCloseAnimation",
                                 "door_open",
                                 "door_close",
                                 "door_idle",
                                 "hero_open",
                                 "hero_idle",
                                 "hero_close",
                                 "Camera",
                                 "DoorId",
                                 "DoorDeco",
                                 "RoomDeco",
                                 "lostroomdoordef"})
            level.S(name);
        level.Install();

        // The list lives outside the fixture and would carry entries over from the test before.
        calls.clear();
        // The hooks are static and shared by all doors. These lambdas capture nothing and write to
        // the list above, which the tests compare as text.
        LostRoomDoor::gameHooks = {
            [](bool on, bool skippable, bool noFastForward) {
                // Each flag prints as 0 or 1, in the order on, skippable, no fast-forward:
                // "cinematic 100" is switched on, not skippable, with fast-forward left alone.
                calls.push_back("cinematic " + std::to_string(on) + std::to_string(skippable) +
                                std::to_string(noFastForward));
            },
            [](int32_t kind, int32_t ms, float strength) {
                // The cast keeps the text short, "1" instead of "1.000000". It also drops
                // fractions, so a strength of 0.5 would read as 0.
                calls.push_back("fade " + std::to_string(kind) + " " + std::to_string(ms) + " " +
                                std::to_string(int(strength)));
            },
            [] { calls.push_back("menu"); }};
    }
    void TearDown() override {
        // Static hooks outlive the fixture, so they are emptied here and no later door can reach
        // this test's lambdas.
        LostRoomDoor::gameHooks = {};
        // The level's objects go before the models they hold.
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        // The objects have left the scene's list by now, so freeing them leaves no dangling
        // entries there. Doors also take themselves out of the registry as they go, which needs
        // the registry to be alive still.
        level.owned.clear();
        // The scene holds a plain pointer to the player, so it has to let go before the player is
        // destroyed.
        level.scene.SetPlayer(nullptr);
        player.reset();
        delete cameras;
        ModelManager::Destroy();
        AnimationCache::Destroy();
        ShutdownMeshData();
        FileSystem::DestroyInstance();
        // The application is a member of the fixture and is about to go, so the system must not
        // keep its address.
        System::SetApplication(nullptr, "");
    }

    template <class T>
    T* Add(int32_t id) {
        // For parts that need no level record, such as the room and the camera. The level owns the
        // object and the scene only lists it, so both have to be undone when one is removed early.
        auto* object = new T();
        object->SetId(id);
        level.owned.emplace_back(object);
        level.scene.entities.Add(object);
        return object;
    }
    PropertyRecordDesc Text(const char* name, const char* value) {
        // A text value is stored as its number in the string table, passed as the second argument
        // of IntValue, while Int passes its number as the first.
        return Property(level.S(name), 1, {IntValue(0, level.S(value))});
    }
    PropertyRecordDesc Int(const char* name, int32_t value) {
        return Property(level.S(name), 2, {IntValue(value)});
    }
    static void Place(EntityRecordDesc& record, const Vec3& at) {
        // Copies three floats starting at x, which relies on x, y and z lying next to each other
        // in Vec3. Of the rotation only the fourth component is set, which makes it the identity
        // as long as the record's other three are zero.
        std::copy_n(&at.x, 3, record.position);
        record.rotation[3] = 1.0f;
    }
    // A "LostRoomId" entity of that name, in the registry.
    void AddRoomId(int32_t id, const char* name, int32_t levelIndex) {
        EntityRecordDesc record;
        record.id = id;
        record.properties = {Text("Name", name), Int("Level", levelIndex)};
        // The registry keeps its entries in the order of these calls, and the tests index them by
        // it.
        rooms->Add(level.Read(record));
    }
    // A door numbered base (its parts base + 1 to base + 5) at the place given. cameraIsCamera
    // false links a plain entity as the camera.
    Door AddDoor(int32_t base, const char* name, const Vec3& at, const char* model = "door.zor",
                 bool cameraIsCamera = true) {
        Door made;
        // Everything the door links to is made before the door, so that its ids can be resolved
        // when it loads. For base 100 these are the id entity 101, the deco 102, the room 103, the
        // camera 104 and the definition 105.
        AddRoomId(base + 1, name, 2);
        EntityRecordDesc deco;
        deco.id = base + 2;
        Place(deco, at);
        deco.properties = {Text("Model", model), Int("DefaultEnabled", 1)};
        made.deco = level.ReadNew<Deco>(deco);
        made.deco->LoadProperties();
        made.deco->FinishInit();
        made.room = Add<WorldObject>(base + 3);
        if (cameraIsCamera) {
            made.camera = Add<Camera>(base + 4);
            made.camera->settings.cameraType = CameraSettings::FixedCamera;
        } else {
            // The id resolves, but to an object of the wrong type. That is a different case from
            // an id that leads nowhere.
            Add<Entity>(base + 4);
        }
        EntityRecordDesc definition;
        definition.id = base + 5;
        definition.properties = {Text("DoorDecoAnimationOpen", "door_open"),
                                 Text("DoorDecoAnimationClose", "door_close"),
                                 Text("DoorDecoAnimationIdle", "door_idle"),
                                 Text("PlayerOpenAnimation", "hero_open"),
                                 Text("PlayerIdleAnimation", "hero_idle"),
                                 Text("PlayerCloseAnimation", "hero_close"),
                                 Int("Camera", base + 4)};
        // The result is not kept: the door finds the definition by its id, through the
        // "lostroomdoordef" property below.
        level.Read(definition);
        EntityRecordDesc door;
        door.id = base;
        Place(door, at);
        door.properties = {Int("DoorId", base + 1), Int("DoorDeco", base + 2),
                           Int("RoomDeco", base + 3), Int("lostroomdoordef", base + 5),
                           Int("DefaultEnabled", 1)};
        made.door = level.ReadNew<LostRoomDoor>(door);
        // The door joins the registry before its properties are loaded. Callers run Refresh once
        // all their doors are added.
        rooms->AddDoor(made.door);
        made.door->LoadProperties();
        made.door->FinishInit();
        // Idle after loading, the room behind hidden, as the level's start leaves it.
        made.deco->PlayAnimation(PooledString("door_rest"), true);
        made.room->SetHidden(true);
        return made;
    }
    void MakeLevel() {
        // The bases are a hundred apart because each door takes six ids in a row: 100 to 105 and
        // 200 to 205.
        a = AddDoor(100, "MENU_OPTIONS", {10.0f, 0.0f, 0.0f});
        b = AddDoor(200, "MENU_QUIT", {-20.0f, 5.0f, 0.0f});
        AddRoomId(300, "MENU_PLAY", 2);
        rooms->Refresh();
    }
    // Both doors are updated, A first, so a test that calls this must have filled both a and b.
    // Tests with a single door call its Update directly.
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            a.door->Update(StepMs);
            b.door->Update(StepMs);
        }
    }
    // Ends the animations the door and the player play now.
    void FinishAnimations(const Door& door, bool doorModel = true, bool playerModel = true) {
        // The tests end an animation by setting its flag instead of letting time pass. This needs
        // a model on the deco as well as on the player, even though either can be left out of the
        // finishing.
        if (doorModel) door.deco->GetModel()->EnsurePlayer()->finished = true;
        if (playerModel) player->GetModel()->EnsurePlayer()->finished = true;
    }
    // Takes back what FinishAnimations set. Otherwise a flag left over from one wait could satisfy
    // the next one at once.
    void ClearFinished(const Door& door) {
        door.deco->GetModel()->EnsurePlayer()->finished = false;
        player->GetModel()->EnsurePlayer()->finished = false;
    }
    // Opens the door and waits inside the room.
    void GoInside(const Door& door) {
        // Interact starts the opening, the first step switches to the door camera, and the step
        // after the animations end moves the door to Inside.
        door.door->Interact();
        Step();
        FinishAnimations(door);
        Step();
        // A failed assertion here returns only from this helper, and the calling test goes on.
        ASSERT_EQ(door.door->GetDoorState(), LostRoomDoor::Inside);
        ClearFinished(door);
    }
    // Node 0 is the root of the player's model, the node that gets attached to the door's stand.
    SceneNode* PlayerRoot() const { return player->GetModel()->GetNode(0); }
    SceneNode* NodeOf(const Door& door, const char* name) const {
        return door.deco->FindNode(PooledString(name));
    }
    static Vec3 WorldPosition(SceneNode* node) {
        // The matrix is brought up to date first, since the door may have moved since it was last
        // computed. Elements 12 to 14 hold the translation.
        node->RefreshWorldMatrix();
        return {node->worldMatrix.m[12], node->worldMatrix.m[13], node->worldMatrix.m[14]};
    }
    Vec3 PlayerAt() const { return *player->GetPosition(); }
    // The id must have an entry, because the search result is dereferenced without a check. Where
    // several entries share an id, the first one is returned.
    const LostRoomRegistry::Entry& EntryOf(int32_t doorId) const {
        const auto& entries = rooms->GetEntries();
        return *std::find_if(entries.begin(), entries.end(),
                             [doorId](const auto& entry) { return entry.doorId == doorId; });
    }

    RecordingSystem system;
    TestApplication app;
    std::shared_ptr<CountingFileSource> files;
    TempDir dir;
    TextTable texts;
    CameraNode node{Vec3{0.0f, 10.0f, 1.3f}, Quat{}};
    CameraManager* cameras = nullptr;
    CameraSettings walking;
    // The World destroys it.
    LostRoomRegistry* rooms = nullptr;
    // Declared after the camera node, the texts and the temporary directory, so the world is
    // destroyed before them.
    BasicLevelFixture<World> level;
    std::unique_ptr<Player> player;
    Door a, b;
};

void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, Near);
    EXPECT_NEAR(got.y, want.y, Near);
    EXPECT_NEAR(got.z, want.z, Near);
}

} // namespace

TEST_F(LostRoomDoorTest, TheRecordGivesTheIdTheModelsTheAnimationsAndTheCamera) {
    MakeLevel();
    EXPECT_EQ(a.door->GetDoorId(), OptionsText);
    EXPECT_EQ(b.door->GetDoorId(), QuitText);
    EXPECT_EQ(a.door->GetDoorDeco(), a.deco);
    EXPECT_EQ(a.door->GetRoomDeco(), a.room);
    EXPECT_EQ(a.door->GetDoorCamera(), a.camera);
    EXPECT_EQ(a.door->doorDecoAnimationIdle, PooledString("door_idle"));
    EXPECT_EQ(a.door->playerCloseAnimation, PooledString("hero_close"));
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Idle);
    ASSERT_NE(a.door->GetDoorHooks(), nullptr);
    EXPECT_TRUE(a.door->WantsUpdateList());
    // Ids by the text index of the names; the name without a door has its entry too.
    ASSERT_EQ(rooms->GetEntries().size(), 3u);
    // The third entry is "MENU_PLAY", added last. Its id 0 is a valid one; a door without an id
    // has -1.
    EXPECT_EQ(rooms->GetEntries()[2].doorId, 0);
    EXPECT_EQ(rooms->GetEntries()[0].level, 2);
    EXPECT_EQ(rooms->FindByDoorId(QuitText), b.door);
    EXPECT_EQ(rooms->FindByDoorId(0), nullptr);
}

TEST_F(LostRoomDoorTest, OpeningUnlocksTheDoorShowsTheRoomAndHangsThePlayerOnTheDoor) {
    MakeLevel();
    // Set by hand so that the test can see the interaction clear it.
    player->currentInteraction = a.door;
    a.door->Interact();
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Opening);
    EXPECT_EQ(Fired(a.door->GetDoorHooks()), std::vector<int32_t>{LostRoomDoor::OnInteractEvent});
    EXPECT_EQ(rooms->current, a.door);
    EXPECT_TRUE(EntryOf(OptionsText).unlocked);
    EXPECT_FALSE(EntryOf(QuitText).unlocked);
    EXPECT_FALSE(a.room->IsHidden());
    EXPECT_EQ(player->currentInteraction, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"cinematic 100", "fade 1 1500 1"}));
    // AddDoor left the deco playing "door_rest", while the definition names "door_idle". The
    // different names show that the door saves what was really playing, not its configured idle
    // animation.
    EXPECT_EQ(a.door->GetSavedDecoAnimation(), PooledString("door_rest"));
    EXPECT_EQ(a.deco->GetAnimationName(), PooledString("door_open"));
    EXPECT_EQ(player->GetAnimationName(), PooledString("hero_open"));
    // Once attached, the player's position is an offset from the stand, so zero means standing
    // exactly on it.
    ExpectNear(PlayerAt(), Entity::ZeroVector);
    EXPECT_EQ(PlayerRoot()->GetAttachTarget(), NodeOf(a, "MC_Dummy"));
    // The door camera takes over in the next step, once.
    EXPECT_EQ(cameras->GetActiveCamera(), &walking);
    Step();
    EXPECT_EQ(cameras->GetActiveCamera(), &a.camera->settings);
    EXPECT_EQ(a.camera->settings.dummyNode, NodeOf(a, "Camera_Dummy"));
    EXPECT_TRUE(a.door->IsCameraSet());
}

TEST_F(LostRoomDoorTest, TheDoorWaitsForBothAnimationsThenOpensTheMenu) {
    MakeLevel();
    a.door->Interact();
    // Neither finished, only the door, only the player: none of the three may end the opening.
    const struct { bool door, player; } waits[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& wait : waits) {
        SCOPED_TRACE(testing::Message() << "door " << wait.door << ", player " << wait.player);
        // Clears the row before. Without it the third row would find the door's flag still set
        // from the second, and both would count as finished.
        ClearFinished(a);
        FinishAnimations(a, wait.door, wait.player);
        // Twenty steps are 800 ms, so the door does not give up waiting within that time.
        Step(20);
        EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Opening);
    }
    // Drops the cinematic and fade calls of the opening, so that the menu call is compared alone.
    calls.clear();
    FinishAnimations(a);
    Step();
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Inside);
    EXPECT_EQ(calls, std::vector<std::string>{"menu"});
    EXPECT_EQ(a.deco->GetAnimationName(), PooledString("door_idle"));
    EXPECT_EQ(player->GetAnimationName(), PooledString("hero_idle"));
    // Time alone does not end the stay inside: the door waits for the menu's choice.
    Step(5);
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Inside);
}

TEST_F(LostRoomDoorTest, ChoosingAnotherDoorLeavesTheFirstIdleAndThePlayerAtTheSecond) {
    MakeLevel();
    GoInside(a);
    // This is the call the menu makes. The door left behind goes straight to Idle without a
    // closing animation, and the chosen one starts at Closing without having opened.
    ASSERT_TRUE(rooms->TravelTo(QuitText));
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Idle);
    EXPECT_TRUE(a.room->IsHidden());
    EXPECT_EQ(a.deco->GetAnimationName(), PooledString("door_rest"));
    EXPECT_EQ(b.door->GetDoorState(), LostRoomDoor::Closing);
    EXPECT_EQ(Fired(b.door->GetDoorHooks()), std::vector<int32_t>{LostRoomDoor::OnEnterEvent});
    EXPECT_FALSE(b.room->IsHidden());
    EXPECT_EQ(b.deco->GetAnimationName(), PooledString("door_close"));
    EXPECT_EQ(player->GetAnimationName(), PooledString("hero_close"));
    // The player's root moves from A's stand to B's in the same call, with no step in between.
    EXPECT_EQ(PlayerRoot()->GetAttachTarget(), NodeOf(b, "MC_Dummy"));

    Step();
    EXPECT_EQ(cameras->GetActiveCamera(), &b.camera->settings);
    calls.clear();
    FinishAnimations(b);
    Step();
    EXPECT_EQ(b.door->GetDoorState(), LostRoomDoor::SteppingOut);
    // Door B at (-20, 5, 0) plus the stand's offset (0, -1, 0) gives (-20, 4, 0).
    const Vec3 out = WorldPosition(NodeOf(b, "MC_Dummy"));
    ExpectNear(out, Vec3{-20.0f, 4.0f, 0.0f});
    ExpectNear(PlayerAt(), out);
    // The triggers' reference point has to move with the player, or it would stay at the place
    // from before the journey.
    ExpectNear(Trigger::ReferencePoint, out);
    EXPECT_EQ(PlayerRoot()->GetAttachTarget(), nullptr);
    // The flags 010 read as cinematic off, skippable, fast-forward left alone. The fade is the
    // same as on opening.
    EXPECT_EQ(calls, (std::vector<std::string>{"cinematic 010", "fade 1 1500 1"}));

    // One step later B is idle and offered to the player; A stays the door last entered.
    Step();
    EXPECT_EQ(b.door->GetDoorState(), LostRoomDoor::Idle);
    EXPECT_EQ(player->currentInteraction, b.door);
    EXPECT_TRUE(b.room->IsHidden());
    EXPECT_EQ(b.deco->GetAnimationName(), PooledString("door_rest"));
    EXPECT_EQ(rooms->current, a.door);
}

TEST_F(LostRoomDoorTest, BackingOutLeavesThroughTheSameDoor) {
    MakeLevel();
    GoInside(a);
    ASSERT_TRUE(rooms->LeaveThroughCurrent());
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Closing);
    EXPECT_EQ(b.door->GetDoorState(), LostRoomDoor::Idle);
    // Choosing the door the player came in by is the same as backing out.
    ClearFinished(a);
    // Puts the door back inside by hand, so that the second way out can be tried without opening
    // the door again.
    a.door->SetDoorState(LostRoomDoor::Inside);
    ASSERT_TRUE(rooms->TravelTo(OptionsText));
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Closing);
    Step();
    FinishAnimations(a);
    // The first step ends the closing and goes to SteppingOut, the second goes to Idle.
    Step(2);
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Idle);
    ExpectNear(PlayerAt(), Vec3{10.0f, -1.0f, 0.0f});
    EXPECT_EQ(player->currentInteraction, a.door);
}

TEST_F(LostRoomDoorTest, DoorsAreLockedAfterALoadAndTheMenuListsOnlyUnlockedDoors) {
    MakeLevel();
    for (const auto& entry : rooms->GetEntries()) EXPECT_FALSE(entry.unlocked);
    EXPECT_TRUE(rooms->GetTravelEntries().empty());
    // A script unlocks B and the id without a door; locking an unknown id changes nothing.
    rooms->SetLocked(QuitText, false);
    rooms->SetLocked(0, false);
    rooms->SetLocked(77, true);
    // Two ids are unlocked but only one is listed: id 0 has no door to travel to.
    auto listed = rooms->GetTravelEntries();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->doorId, QuitText);
    GoInside(a);
    listed = rooms->GetTravelEntries();
    ASSERT_EQ(listed.size(), 2u);
    // The list does not follow the order of unlocking: B was unlocked first, yet A comes first.
    EXPECT_EQ(listed[0]->doorId, OptionsText);
    // An id that no door has leaves everything as it is.
    EXPECT_FALSE(rooms->TravelTo(0));
    EXPECT_EQ(a.door->GetDoorState(), LostRoomDoor::Inside);
    // Refresh forgets the current door and keeps the flags; a script locks A again.
    rooms->Refresh();
    EXPECT_TRUE(EntryOf(OptionsText).unlocked);
    EXPECT_EQ(rooms->current, nullptr);
    // Without a current door there is nothing to leave through, and the call reports it by
    // returning false.
    EXPECT_FALSE(rooms->LeaveThroughCurrent());
    rooms->SetLocked(OptionsText, true);
    EXPECT_FALSE(EntryOf(OptionsText).unlocked);
}

TEST_F(LostRoomDoorTest, WithoutAStandNodeThePlayerGetsUpAtTheDoorModel) {
    a = AddDoor(100, "MENU_OPTIONS", {10.0f, 0.0f, 0.0f}, "bare.zor");
    // Door B plays no part in the checks, but Step updates both doors.
    b = AddDoor(200, "MENU_QUIT", {-20.0f, 5.0f, 0.0f});
    rooms->Refresh();
    GoInside(a);
    EXPECT_EQ(PlayerRoot()->GetAttachTarget(), nullptr);
    ASSERT_TRUE(rooms->LeaveThroughCurrent());
    Step();
    FinishAnimations(a);
    Step();
    // The position is the door model's own, without the one unit down that the stand would add.
    ExpectNear(PlayerAt(), Vec3{10.0f, 0.0f, 0.0f});
}

TEST_F(LostRoomDoorTest, ADoorWithoutACameraObjectSwitchesNoCamera) {
    // The message is logged while the door loads, so the capture has to be emptied before AddDoor.
    AndroidLogClearCapture();
    a = AddDoor(100, "MENU_OPTIONS", {10.0f, 0.0f, 0.0f}, "door.zor", false);
    b = AddDoor(200, "MENU_QUIT", {-20.0f, 5.0f, 0.0f});
    rooms->Refresh();
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "is no camera object"));
    EXPECT_EQ(a.door->GetDoorCamera(), nullptr);
    GoInside(a);
    EXPECT_EQ(cameras->GetActiveCamera(), &walking);
}

TEST_F(LostRoomDoorTest, ADoorWithoutItsLinksStillLetsThePlayerOut) {
    AndroidLogClearCapture();
    EntityRecordDesc record;
    record.id = 400;
    Place(record, {7.0f, 8.0f, 0.0f});
    // No entity has the id 999, and the deco, room and definition are not named at all.
    record.properties = {Int("DoorId", 999), Int("DefaultEnabled", 1)};
    level.Install();
    auto* door = level.ReadNew<LostRoomDoor>(record);
    rooms->AddDoor(door);
    door->LoadProperties();
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "LostRoomDoorDef"));
    // With no id entity to take a name from, the id is -1.
    EXPECT_EQ(door->GetDoorId(), -1);
    door->Interact();
    // The door becomes the current one even without an id, since this does not depend on finding
    // it by number.
    EXPECT_EQ(rooms->current, door);
    player->GetModel()->EnsurePlayer()->finished = true;
    // Called directly because a and b are empty in this test. With no deco, only the player's
    // animation has to end.
    door->Update(StepMs);
    EXPECT_EQ(door->GetDoorState(), LostRoomDoor::Inside);
    // Set directly, since the test is about the way out and not about the menu's choice.
    door->SetDoorState(LostRoomDoor::Closing);
    player->GetModel()->EnsurePlayer()->finished = true;
    door->Update(StepMs);
    // The update before this one ended the closing; this one takes the door from SteppingOut to
    // Idle.
    door->Update(StepMs);
    EXPECT_EQ(door->GetDoorState(), LostRoomDoor::Idle);
    // With neither a stand nor a deco, the door's own position is used.
    ExpectNear(PlayerAt(), Vec3{7.0f, 8.0f, 0.0f});
}

// A door deco without a model (a door drawn by the level's own scenery) has no animation to
// wait for: the player's ends the opening and the closing.
TEST_F(LostRoomDoorTest, ADoorDecoWithoutAModelWaitsOnlyForThePlayer) {
    Door bare = AddDoor(500, "MENU_OPTIONS", {3.0f, 4.0f, 0.0f}, "");
    rooms->Refresh();
    ASSERT_NE(bare.door->GetDoorDeco(), nullptr);
    // The deco itself exists here, unlike in the test before, and only its model is null.
    // FinishAnimations cannot be used, as it goes through that model.
    ASSERT_EQ(bare.deco->GetModel(), nullptr);
    bare.door->Interact();
    player->GetModel()->EnsurePlayer()->finished = true;
    bare.door->Update(StepMs);
    EXPECT_EQ(bare.door->GetDoorState(), LostRoomDoor::Inside);
    bare.door->SetDoorState(LostRoomDoor::Closing);
    player->GetModel()->EnsurePlayer()->finished = true;
    bare.door->Update(StepMs);
    bare.door->Update(StepMs);
    EXPECT_EQ(bare.door->GetDoorState(), LostRoomDoor::Idle);
    ExpectNear(PlayerAt(), Vec3{3.0f, 4.0f, 0.0f});
}

TEST_F(LostRoomDoorTest, ADoorThatGoesLeavesTheRegistry) {
    MakeLevel();
    // Makes A the current door, so that its removal has to clear that pointer too.
    a.door->Interact();
    auto owned = std::find_if(level.owned.begin(), level.owned.end(),
                              [this](const auto& e) { return e.get() == a.door; });
    level.scene.entities.Remove(a.door);
    // This destroys the door. The scene was told first, and the iterator stays valid because
    // level.owned has not changed since the search.
    level.owned.erase(owned);
    EXPECT_EQ(rooms->current, nullptr);
    EXPECT_EQ(rooms->FindByDoorId(OptionsText), nullptr);
    EXPECT_FALSE(rooms->TravelTo(OptionsText));
    EXPECT_EQ(rooms->GetDoors(), std::vector<LostRoomDoor*>{b.door});
    // a.door points to a freed object from here on.
    a = {};
}

TEST_F(LostRoomDoorTest, ScriptsLockAndUnlockByTheNameOfTheIdEntity) {
    MakeLevel();
    // Two names the text pack lacks share the id -1: neither may unlock the other.
    AddRoomId(310, "NO_SUCH_TEXT", 2);
    AddRoomId(320, "NO_SUCH_TEXT", 2);
    rooms->Refresh();
    LuaManager host;
    RegisterScriptFunctions(host);
    // The rows run one after another on the same registry, so each starts from the flags the row
    // before left.
    const struct {
        const char* script;
        bool optionsUnlocked, quitUnlocked;
    } cases[] = {
        // The flag says whether the door was visited: a visited door is unlocked.
        {"SetLockLostRoomDoor(201, true)", false, true},
        {"SetLockLostRoomDoor(101, 1) SetLockLostRoomDoor(201, false)", true, false},
        {"SetLockLostRoomDoor(310, true) SetLockLostRoomDoor(9999, true)", true, false},
        {"SetLockLostRoomDoor(101, 0)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(host.RunChunk(c.script, "test"));
        EXPECT_EQ(EntryOf(OptionsText).unlocked, c.optionsUnlocked);
        EXPECT_EQ(EntryOf(QuitText).unlocked, c.quitUnlocked);
        // Entries 3 and 4 are the two nameless ids added above, after the three from MakeLevel.
        // They stay locked even when the third row names 310.
        EXPECT_FALSE(rooms->GetEntries()[3].unlocked);
        EXPECT_FALSE(rooms->GetEntries()[4].unlocked);
    }
}
