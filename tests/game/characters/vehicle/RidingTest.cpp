// Riders and the player in the saddle: getting on at the nearest mount point, getting off on a
// free side of a written collision level, the rider's save record, the horse call and the
// riding input of the player's controller driven by touches, keys and a test clock.
#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/LevelDef.h"
#include "game/objects/RaceDef.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelDummy.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "tests/game/characters/RidingModels.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/game/characters/player/TestPlayer.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestClock.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float Eps = 1e-4f;
constexpr int32_t StepMs = 40;
constexpr int32_t HorseType = 5;
// The mount points lie this far to the right (+x), left (-x) and back (+y) of the horse.
constexpr float SideReach = 1.5f;
constexpr float BackReach = 2.0f;
// The stick's zone, well inside the 480-unit touch space.
constexpr TouchRect PadZone{0.0f, 200.0f, 100.0f, 300.0f};

using Params = std::vector<std::pair<std::string, int32_t>>;
Params Label(int32_t label) {
    return {{"StateLabel", label}};
}

Vec3 WorldPosition(SceneNode* node) {
    node->RefreshWorldMatrix();
    return {node->worldMatrix.m[12], node->worldMatrix.m[13], node->worldMatrix.m[14]};
}

// A horse with its seat and, where asked, its three mount points.
std::vector<uint8_t> HorseModel(bool mountPoints) {
    ModelDescription model;
    model.nodes.push_back(Node("root", -1));
    ModelNodeDescription seat = Node("Ride_Dummy", 0, 1);
    seat.position = {0.0f, 0.0f, 1.2f};
    model.nodes.push_back(seat);
    if (mountPoints) {
        const struct {
            const char* name;
            Vec3 at;
        } points[] = {{"StartRide_R_Dummy", {SideReach, 0.0f, 0.0f}},
                      {"StartRide_L_Dummy", {-SideReach, 0.0f, 0.0f}},
                      {"StartRide_B_Dummy", {0.0f, BackReach, 0.0f}}};
        for (const auto& p : points) {
            ModelNodeDescription node = Node(p.name, 0, 1);
            node.position = p.at;
            model.nodes.push_back(node);
        }
    }
    return WriteModel(model);
}

std::vector<uint8_t> RiderModel() {
    ModelDescription model;
    model.nodes.push_back(Node("root", -1));
    model.nodes.push_back(Node("Body", 0));
    return WriteModel(model);
}

class RidingTest : public ActorStateTest {
protected:
    void SetUp() override {
        System::SetApplication(&app, "RidingTest");
        app.SetStepTime(StepMs);
        files = CountingFileSource::Install();
        files->Add("bip.zor", RiderModel());
        files->Add("horse.zor", HorseModel(true));
        files->Add("bare.zor", HorseModel(false));
        RenderScene::SetCurrent(&scene);

        W writer;
        std::vector<W::State> rider;
        for (const auto& [name, label] :
             std::vector<std::pair<const char*, int32_t>>{{"Stand", 1},
                                                          {"MountRight", 81},
                                                          {"MountLeft", 82},
                                                          {"MountBack", 83},
                                                          {"OffRight", 84},
                                                          {"OffLeft", 85},
                                                          {"AltOffRight", 86},
                                                          {"AltOffLeft", 87},
                                                          {"MountCalled", 90}})
            rider.push_back(State(name, Label(label)));
        writer.machines.push_back(W::Machine{"character", {}, rider});
        writer.machines.push_back(
            W::Machine{"horse",
                       {},
                       {State("HorseStand", Label(1)), State("HorseCalled", Label(90)),
                        State("HorseComes", Label(91))}});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        ASSERT_TRUE(registry.LoadStream(stream));

        horseDef.vehicleType = HorseType;
        horseDef.staminaTime = 4000;
        horseDef.staminaRestoreDelay = 700;
        player = std::make_unique<TestPlayer>();
        player->SetModel(Create("bip.zor"));
        player->shadowModel = Create("bip.zor");
        player->InitStateMachine(registry.GetMachine(0));
        player->SetState(StateOf(0, "Stand"), true);
        ground_fixture::StandOnGround(*player, {0.0f, -1.0f, 0.0f});
    }
    void TearDown() override {
        PlayerController::hooks = {};
        Player::hooks = {};
        delete controller;
        player.reset();
        horses.clear();
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
        RenderScene::SetCurrent(nullptr);
        System::SetApplication(nullptr, "");
        ActorStateTest::TearDown();
    }
    static AnimatedModelInstance* Create(const char* name) {
        return dynamic_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(PooledString(name)));
    }
    int32_t StateOf(int machine, const char* name) const {
        return registry.GetMachine(machine)->FindState(PooledString(name));
    }
    // The index of the player's state, and of the named state of the player's machine.
    int32_t PlayerState() const { return player->currentState ? player->currentState->index : -1; }
    int32_t RiderState(const char* name) const { return StateOf(0, name); }
    int32_t HorseState(const Vehicle& v) const {
        return v.currentState ? v.currentState->index : -1;
    }
    // A horse of that model standing at `at`, facing -y.
    Vehicle& MakeHorse(const char* model = "horse.zor", Vec3 at = {}) {
        horses.push_back(std::make_unique<Vehicle>());
        Vehicle& v = *horses.back();
        v.definition = v.vehicleDef = &horseDef;
        v.SetModel(Create(model));
        v.SetTransform(at, Quat{}, {1.0f, 1.0f, 1.0f});
        v.InitStateMachine(registry.GetMachine(1));
        v.SetState(StateOf(1, "HorseStand"), true);
        return v;
    }

    TestApplication app;
    std::shared_ptr<CountingFileSource> files;
    RenderScene scene;
    VehicleDef horseDef;
    std::unique_ptr<TestPlayer> player;
    std::vector<std::unique_ptr<Vehicle>> horses;
    PlayerController* controller = nullptr;
};

TEST_F(RidingTest, GettingOnTakesTheNearestMountPointAndTiesGoRight) {
    const struct {
        Vec3 from;
        bool leftOnly;
        const char* state;
        const char* point;
    } cases[] = {
        // Halfway between right and left: the right one, tried first, keeps the tie.
        {{0.0f, -1.0f, 0.0f}, false, "MountRight", "StartRide_R_Dummy"},
        {{-1.0f, 0.0f, 0.0f}, false, "MountLeft", "StartRide_L_Dummy"},
        {{0.0f, 3.0f, 0.0f}, false, "MountBack", "StartRide_B_Dummy"},
        // After a horse call: the left point whatever is nearer.
        {{2.0f, 0.0f, 0.0f}, true, "MountCalled", "StartRide_L_Dummy"},
    };
    for (const auto& c : cases) {
        player->Dismount();
        player->SetState(StateOf(0, "Stand"), true);
        player->SetTransform(c.from, Quat{}, {1.0f, 1.0f, 1.0f});
        player->SetHolstered(false);
        Vehicle& horse = MakeHorse();
        Rider::BeginMount(player.get(), &horse, c.leftOnly);

        EXPECT_EQ(PlayerState(), RiderState(c.state)) << c.state;
        SceneNode* point = riding_models::MountPoint(horse, c.point);
        EXPECT_EQ(player->mountDummy, point) << c.state;
        EXPECT_EQ(player->mountTarget, &horse);
        EXPECT_EQ(player->ridden, &horse);
        EXPECT_TRUE(player->IsHolstered());
        EXPECT_TRUE(player->shadowHidden);
        EXPECT_FALSE(player->shadowModel->visible);
        // The model hangs on the mount point.
        EXPECT_EQ(player->GetModel()->isAttached, 1);
        const Vec3 hung = WorldPosition(player->GetModel()->GetNode(0));
        const Vec3 at = WorldPosition(point);
        EXPECT_NEAR(hung.x, at.x, Eps) << c.state;
        EXPECT_NEAR(hung.y, at.y, Eps) << c.state;
        player->GetModel()->isAttached = 0;
        player->GetModel()->GetNode(0)->AttachTo(nullptr);
    }
}

TEST_F(RidingTest, AMountWithoutMountPointsOrNoCharacterIsNotMounted) {
    Vehicle& bare = MakeHorse("bare.zor");
    Rider::BeginMount(player.get(), &bare, false);
    Rider::BeginMount(player.get(), &bare, true);
    Rider::BeginMount(nullptr, &bare, false);
    Rider::BeginMount(player.get(), nullptr, false);
    EXPECT_EQ(PlayerState(), RiderState("Stand"));
    EXPECT_FALSE(player->IsRiding());
    EXPECT_FALSE(player->IsHolstered() && player->shadowHidden);
}

// Getting off on the flat ground of a written level; a box beside the horse blocks a side.
TEST_F(RidingTest, GettingOffTakesTheFirstFreeSideElseDropsOffAtOnce) {
    using namespace ground_fixture;
    // Thin walls through the mount points: the test body stands across them.
    CollisionWriter leftWall;
    leftWall.AddBox({-SideReach, 0.0f, 1.5f}, {0.1f, 3.0f, 3.0f}, Solid);
    CollisionWriter rightWall;
    rightWall.AddBox({SideReach, 0.0f, 1.5f}, {0.1f, 3.0f, 3.0f}, Solid);
    const struct {
        bool blockLeft, blockRight, alternative, rightFirst;
        const char* state; // "" when the player left the saddle at once
    } cases[] = {
        {false, false, false, false, "OffLeft"},   {true, false, false, false, "OffRight"},
        {false, false, true, false, "AltOffLeft"}, {false, false, true, true, "AltOffRight"},
        {false, true, true, true, "AltOffLeft"},   {true, true, false, false, ""},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.state) + (c.blockLeft ? " L" : "") +
                                 (c.blockRight ? " R" : "") + (c.alternative ? " alt" : "") +
                                 (c.rightFirst ? " right-first" : "");
        GroundLevel level;
        level.Add(FlatGround());
        if (c.blockLeft) level.Add(leftWall);
        if (c.blockRight) level.Add(rightWall);
        level.Build();
        player->collisionWorld = CollisionWorld::GetInstance();
        Vehicle& horse = MakeHorse();
        player->Mount(&horse);
        player->SetState(StateOf(0, "Stand"), true);
        const Vec3 bodyScale = player->probeBody->scale;

        Rider::GetOffToSide(player.get(), c.alternative, c.rightFirst);
        if (*c.state) {
            EXPECT_EQ(PlayerState(), RiderState(c.state)) << what;
            EXPECT_TRUE(player->IsRiding()) << what; // until the animation ends
            const bool left = std::string(c.state).find("Left") != std::string::npos;
            EXPECT_EQ(
                player->mountDummy,
                riding_models::MountPoint(horse, left ? "StartRide_L_Dummy" : "StartRide_R_Dummy"))
                << what;
            player->Dismount();
        } else {
            EXPECT_FALSE(player->IsRiding()) << what;
            EXPECT_EQ(horse.driver, nullptr) << what;
        }
        // The widened test body is back to its own size.
        EXPECT_EQ(player->probeBody->scale.x, bodyScale.x) << what;
        EXPECT_EQ(player->probeBody->scale.y, bodyScale.y) << what;
        player->collisionWorld = nullptr;
    }
    // Nothing ridden: nothing to get off.
    Rider::GetOffToSide(player.get(), false, false);
    Rider::GetOffToSide(nullptr, false, false);
    EXPECT_FALSE(player->IsRiding());
}

TEST_F(RidingTest, TheMountIsPlacedAndTurnedOnlyWhileRiding) {
    player->SetMountDirection({1.0f, 0.0f, 0.0f});
    player->SetMountPosition({5.0f, 5.0f, 0.0f});
    Vehicle& horse = MakeHorse("horse.zor", {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(horse.targetDirection.x, 0.0f);
    EXPECT_EQ(horse.GetTransform()->position.x, 1.0f);

    player->Mount(&horse);
    horse.direction = {0.0f, -1.0f, 0.0f};
    player->SetMountDirection({1.0f, 0.0f, 0.0f});
    player->SetMountPosition({4.0f, 3.0f, 0.0f});
    EXPECT_EQ(horse.targetDirection.x, 1.0f);
    // Turned to the direction; the heading itself follows in the vehicle's own step.
    Vec3 forward;
    QuaternionRotateVector(forward, horse.GetTransform()->rotation, Vec3{0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(forward.x, 1.0f, Eps);
    EXPECT_NEAR(forward.y, 0.0f, Eps);
    EXPECT_EQ(horse.direction.y, -1.0f);
    EXPECT_EQ(horse.GetTransform()->position.x, 4.0f);
    EXPECT_EQ(horse.GetTransform()->position.y, 3.0f);
    // A zero direction is no heading: nothing turns.
    const Quat before = horse.GetTransform()->rotation;
    player->SetMountDirection({});
    EXPECT_EQ(horse.targetDirection.x, 1.0f);
    EXPECT_EQ(horse.GetTransform()->rotation.w, before.w);
    EXPECT_EQ(horse.GetTransform()->rotation.z, before.z);
}

// A character riding a run-time vehicle (no properties, so no name) saves flags 1, the place and
// the rotation; that record loads as no vehicle unless one is offered, which is placed.
TEST_F(RidingTest, ASaveRecordWithoutANameLoadsOnlyTheOfferedVehicle) {
    Vehicle& horse = MakeHorse("horse.zor", {1.0f, 2.0f, 3.0f});
    MemoryStream written;
    Rider::SaveRecord(written, &horse);
    const ByteBuffer& out = written.GetBuffer();
    ASSERT_EQ(out.Size(), 1u + 12u + 16u);
    EXPECT_EQ(out.Data()[0], 1);

    Vehicle* loaded = &horse;
    {
        MemoryStream in(out.Data(), uint32_t(out.Size()), PooledString());
        loaded = nullptr;
        ASSERT_TRUE(Rider::LoadRecord(in, loaded));
        EXPECT_EQ(loaded, nullptr);
    }
    Vehicle& offered = MakeHorse("horse.zor", {9.0f, 9.0f, 0.0f});
    MemoryStream in(out.Data(), uint32_t(out.Size()), PooledString());
    loaded = &offered;
    ASSERT_TRUE(Rider::LoadRecord(in, loaded));
    EXPECT_EQ(loaded, &offered);
    EXPECT_EQ(offered.GetTransform()->position.z, 3.0f);

    // Nothing ridden: one byte, 0, and a cut record fails.
    MemoryStream nothing;
    Rider::SaveRecord(nothing, nullptr);
    const ByteBuffer& none = nothing.GetBuffer();
    ASSERT_EQ(none.Size(), 1u);
    EXPECT_EQ(none.Data()[0], 0);
    MemoryStream cut(out.Data(), 5, PooledString());
    EXPECT_FALSE(Rider::LoadRecord(cut, loaded));
}

// A record that names an object: only a vehicle of that name is found and placed; another
// object of the name stays where it is and nothing is ridden.
TEST_F(RidingTest, ANamedRecordRestoresOnlyAVehicleOfThatName) {
    World world;
    const PooledString barrelName("Barrel"), horseName("Horse");
    Entity barrel;
    barrel.SetName(&barrelName);
    barrel.SetTransform({7.0f, 7.0f, 7.0f}, Quat{}, {1.0f, 1.0f, 1.0f});
    Vehicle& horse = MakeHorse("horse.zor", {7.0f, 7.0f, 7.0f});
    horse.SetName(&horseName);
    world.entities.Add(&barrel);
    world.entities.Add(&horse);
    const auto record = [](const char* name) {
        MemoryStream out;
        const uint8_t flags = 3;
        out.Write(&flags, 1);
        out.WriteVec3(Vec3{1.0f, 2.0f, 3.0f});
        out.WriteVec4(Quat{});
        WritePooledString(out, PooledString(name));
        const ByteBuffer& b = out.GetBuffer();
        return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
    };
    const struct {
        const char* name;
        Vehicle* expected;
    } cases[] = {{"Barrel", nullptr}, {"Gone", nullptr}, {"Horse", &horse}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = record(c.name);
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString());
        Vehicle* offered = &horse;
        ASSERT_TRUE(Rider::LoadRecord(in, offered)) << c.name;
        EXPECT_EQ(offered, c.expected) << c.name;
    }
    EXPECT_EQ(barrel.GetTransform()->position.x, 7.0f);
    EXPECT_EQ(horse.GetTransform()->position.x, 1.0f);
    world.entities.Remove(&barrel);
    world.entities.Remove(&horse);
}

// Records the timed events the player's state machine is offered.
class RecordingController : public PlayerController {
public:
    using PlayerController::PlayerController;
    int32_t HandleTimedEvent(int32_t event, int32_t time) override {
        timedEvents.push_back(event);
        return PlayerController::HandleTimedEvent(event, time);
    }
    bool Offered(int32_t event) const {
        return std::find(timedEvents.begin(), timedEvents.end(), event) != timedEvents.end();
    }
    std::vector<int32_t> timedEvents;
};

// The controller of the test player in a level whose horse template is horseDef.
class RidingControllerTest : public RidingTest {
protected:
    void SetUp() override {
        RidingTest::SetUp();
        levelDef = std::make_unique<LevelDef>();
        levelDef->SetDefaultVehicle(&horseDef);
        cameras = std::make_unique<CameraManager>(nullptr);
        recorder = new RecordingController(player.get());
        controller = recorder;
        touches.AddKeyZone(PadZone, VirtualPad::PadZoneKey);
    }
    void TearDown() override {
        Vehicle* called = controller ? controller->playerHorse : nullptr;
        if (called && player->ridden == called) player->Dismount();
        delete controller;
        controller = nullptr;
        // A horse the call made (no World takes it).
        bool ours = false;
        for (const auto& h : horses) ours = ours || h.get() == called;
        if (!ours) delete called;
        cameras.reset();
        levelDef.reset();
        RidingTest::TearDown();
    }
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            clock.AdvanceMs(StepMs);
            touches.Update();
            controller->Update();
        }
    }
    // The player in the saddle of a horse that has stamina.
    Vehicle& Ride() {
        Vehicle& horse = MakeHorse();
        horse.stamina = horseDef.staminaTime;
        player->Mount(&horse);
        return horse;
    }

    RecordingController* recorder = nullptr;
    TestClock clock;
    InputState input;
    TouchManager touches;
    HudNotificationQueue notifications;
    std::unique_ptr<LevelDef> levelDef;
    std::unique_ptr<CameraManager> cameras;
};

TEST_F(RidingControllerTest, ACallWithTheInsideCameraIsRefusedWithItsNotice) {
    controller->outsideCamera = 0;
    EXPECT_FALSE(controller->CallHorse(true, false));
    EXPECT_EQ(controller->playerHorse, nullptr);
    EXPECT_EQ(notifications.GetPendingCount(), 1u);
    notifications.Update(StepMs);
    ASSERT_NE(notifications.GetCurrent(), nullptr);
    EXPECT_EQ(notifications.GetCurrent()->textId, 680);
    EXPECT_EQ(notifications.GetCurrent()->kind, 5);

    // Without the level's horse nothing happens at all.
    controller->outsideCamera = 1;
    levelDef->SetDefaultVehicle(nullptr);
    EXPECT_FALSE(controller->CallHorse(true, false));
    EXPECT_EQ(controller->playerHorse, nullptr);
}

TEST_F(RidingControllerTest, AskingWhetherACallWorksOnlyParksAHorse) {
    EXPECT_TRUE(controller->CallHorse(true, true));
    Vehicle* parked = controller->playerHorse;
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(player->IsRiding());
    EXPECT_TRUE(parked->IsHidden());
    EXPECT_FALSE(parked->IsEnabled());
    // The scripts' horse is that same parked horse.
    EXPECT_EQ(controller->GetOrCallHorse(), parked);
    EXPECT_TRUE(parked->IsHidden());
    // From the saddle or with the inside camera a call would not work.
    controller->outsideCamera = 0;
    EXPECT_FALSE(controller->CallHorse(true, true));
    EXPECT_EQ(notifications.GetPendingCount(), 0u);
}

TEST_F(RidingControllerTest, AFarHorseIsPlacedAtThePlayerFacingTheCameraAndMounted) {
    cameras->angleZ = 1.5707963f; // the camera looks toward +x
    Vehicle& horse = MakeHorse("horse.zor", {200.0f, 0.0f, 0.0f});
    horse.speed = 5.0f;
    horse.GetModel()->cullDistance = 50.0f;
    controller->playerHorse = &horse;

    EXPECT_TRUE(controller->CallHorse(true, false));
    EXPECT_EQ(controller->playerHorse, &horse);
    const Vec3& at = horse.GetTransform()->position;
    EXPECT_NEAR(at.x, 0.0f, Eps);
    EXPECT_NEAR(at.y, -1.0f, Eps);
    Vec3 forward;
    QuaternionRotateVector(forward, horse.GetTransform()->rotation, Vec3{0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(forward.x, 1.0f, Eps);
    EXPECT_NEAR(forward.y, 0.0f, Eps);
    EXPECT_EQ(horse.speed, 0.0f);
    EXPECT_EQ(HorseState(horse), StateOf(1, "HorseCalled"));
    EXPECT_FALSE(horse.IsHidden());
    EXPECT_TRUE(horse.IsEnabled());
    // The player gets on at the left point with the call's action.
    EXPECT_EQ(player->ridden, &horse);
    EXPECT_EQ(PlayerState(), RiderState("MountCalled"));
    EXPECT_EQ(player->mountDummy, riding_models::MountPoint(horse, "StartRide_L_Dummy"));
    EXPECT_TRUE(cameras->riding);
}

TEST_F(RidingControllerTest, ANearVisibleHorseRunsUpAndADeadOneIsReplaced) {
    Vehicle& horse = MakeHorse("horse.zor", {10.0f, 0.0f, 0.0f});
    horse.GetModel()->cullDistance = 50.0f;
    controller->playerHorse = &horse;
    EXPECT_TRUE(controller->CallHorse(true, false));
    EXPECT_EQ(HorseState(horse), StateOf(1, "HorseComes"));
    EXPECT_FALSE(player->IsRiding());
    EXPECT_NEAR(horse.GetTransform()->position.x, 10.0f, Eps);

    // A dead horse (or one of another template) gives way to a new one from the template.
    horse.dead = true;
    EXPECT_TRUE(controller->CallHorse(true, false));
    Vehicle* fresh = controller->playerHorse;
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, &horse);
    EXPECT_EQ(fresh->vehicleDef ? fresh->vehicleDef : fresh->definition, &horseDef);
    // Placed at the player and shown (its model, without mount points here, takes no rider).
    EXPECT_NEAR(fresh->GetTransform()->position.y, -1.0f, Eps);
    EXPECT_FALSE(fresh->IsHidden());
    EXPECT_TRUE(fresh->IsEnabled());

    // The horse that leaves the level is forgotten.
    player->Dismount();
    controller->ForgetObject(fresh);
    EXPECT_EQ(controller->playerHorse, nullptr);
    delete fresh;
}

TEST_F(RidingControllerTest, AYoungStickTouchHoldsTheHorseAndAnOlderOneDrivesIt) {
    Vehicle& horse = Ride();
    touches.PushTouchDown(0, 50, 250);
    for (int32_t ms = StepMs; ms <= 200; ms += StepMs) {
        Step();
        EXPECT_EQ(horse.throttle, 0.0f) << ms;
    }
    Step(4); // past 300 ms (the pad counts from the step after it took the touch)
    EXPECT_GE(horse.throttle, 0.1f);
    touches.PushTouchMove(0, 90, 250);
    Step();
    EXPECT_GT(horse.throttle, 0.1f);
}

TEST_F(RidingControllerTest, TheBoostKeyTogglesAutoGallopOnATapAndSetsItWhenHeld) {
    constexpr int32_t BoostKey = 10;
    Vehicle& horse = Ride();
    const auto tap = [&] {
        input.SetKeyDown(BoostKey);
        Step();
        input.SetKeyUp(BoostKey);
        Step();
    };
    tap();
    EXPECT_TRUE(controller->autoGallop);
    // Galloping on without the key: boost goes on and keeps the stamina's refill waiting.
    horse.boostRequested = horse.boostActive = false;
    Step();
    EXPECT_TRUE(horse.boostRequested);
    EXPECT_TRUE(horse.boostActive);
    EXPECT_EQ(horse.staminaRestoreDelayMs, 700);
    tap();
    EXPECT_FALSE(controller->autoGallop);

    // Held: boost while down, auto-gallop from 400 ms, and the release turns it off again.
    input.SetKeyDown(BoostKey);
    for (int32_t ms = StepMs; ms < 400; ms += StepMs) {
        Step();
        EXPECT_FALSE(controller->autoGallop) << ms;
        EXPECT_TRUE(horse.boostRequested);
    }
    Step(2);
    EXPECT_TRUE(controller->autoGallop);
    input.SetKeyUp(BoostKey);
    Step();
    EXPECT_FALSE(controller->autoGallop);

    // No stamina left: no auto-gallop and no boost in use.
    horse.stamina = 0;
    horse.boostActive = false;
    tap();
    EXPECT_FALSE(controller->autoGallop);
    EXPECT_FALSE(horse.boostActive);
}

TEST_F(RidingControllerTest, GettingOffByKeyAndStoppingTheMount) {
    Vehicle& horse = Ride();
    horse.speed = 6.0f;
    horse.gait = 3;
    controller->autoGallop = true;
    controller->StopRiddenVehicle();
    EXPECT_EQ(horse.speed, 0.0f);
    EXPECT_EQ(horse.gait, 0);
    EXPECT_FALSE(controller->autoGallop);
    EXPECT_EQ(HorseState(horse), StateOf(1, "HorseStand"));

    // Releasing the dismount key gets off; without ground under either side at once.
    input.SetKeyDown(7);
    Step();
    input.SetKeyUp(7);
    Step();
    EXPECT_FALSE(player->IsRiding());
    EXPECT_EQ(horse.driver, nullptr);
}

} // namespace

namespace {

// The end of a race halts the player's mount through the controller: the auto-gallop it left
// on does not boost the horse off again on the next step.
TEST_F(RidingControllerTest, TheEndOfARaceHaltsTheHorseAndItsAutoGallop) {
    Vehicle& horse = Ride();
    horse.speed = 6.0f;
    horse.gait = 3;
    controller->autoGallop = true;
    RaceDef race;
    race.EndRace();
    EXPECT_EQ(horse.speed, 0.0f);
    EXPECT_EQ(horse.gait, 0);
    EXPECT_FALSE(controller->autoGallop);
    horse.boostRequested = horse.boostActive = false;
    Step();
    EXPECT_FALSE(horse.boostRequested);
    EXPECT_FALSE(horse.boostActive);
}

TEST_F(RidingControllerTest, TheStickGivesDirectionBitsAndTurnsTheHorseWhileTheCameraPullsIt) {
    Vehicle& horse = Ride();
    horse.direction = {0.0f, -1.0f, 0.0f};
    // Straight up the screen with the camera behind the horse: the up bit, a heading along the
    // view, and no pull from the camera.
    cameras->angleZ = 0.0f;
    touches.PushTouchDown(0, 50, 250);
    Step();
    touches.PushTouchMove(0, 50, 210);
    Step(10);
    EXPECT_EQ(horse.inputBits, 1);
    EXPECT_NEAR(horse.targetDirection.x, 0.0f, Eps);
    EXPECT_NEAR(horse.targetDirection.y, -1.0f, Eps);
    EXPECT_FALSE(horse.headingPulled);
    EXPECT_GT(horse.throttle, 0.1f);

    // The camera looks back along the horse: a fresh touch pulls the heading toward the view.
    touches.ClearTouches();
    Step();
    cameras->angleZ = 3.14159265f;
    horse.direction = {0.0f, -1.0f, 0.0f};
    Step();
    EXPECT_TRUE(horse.headingPulled);
    EXPECT_GT(horse.targetDirection.y, -1.0f + 0.1f);
}

TEST_F(RidingControllerTest, OtherVehiclesBrakeAndShiftByKeysAndHeadAlongTheCamera) {
    constexpr int32_t BoostKey = 10, BrakeKey = 11;
    const struct {
        int32_t type;
        bool brakeSuspends; // the brake keeps the stick off the camera
    } cases[] = {{0, false}, {1, true}, {4, false}};
    for (const auto& c : cases) {
        Vehicle& v = Ride();
        horseDef.vehicleType = c.type;
        cameras->angleZ = 1.5707963f;
        input.SetKeyDown(BrakeKey);
        input.SetKeyDown(BoostKey);
        Step();
        EXPECT_TRUE(v.brakeRequest) << c.type;
        // A car shifts by the stick's up and down bits; the others by the boost key.
        EXPECT_EQ(v.accelerateRequest, c.type != 1) << c.type;
        // Level along the camera's yaw (the car takes the camera's pitch, here level).
        EXPECT_NEAR(v.targetDirection.x, 1.0f, Eps) << c.type;
        EXPECT_NEAR(v.targetDirection.y, 0.0f, Eps) << c.type;
        EXPECT_FALSE(v.boostRequested) << c.type;
        input.SetKeyUp(BrakeKey);
        input.SetKeyUp(BoostKey);
        Step();
        player->Dismount();
    }
    horseDef.vehicleType = HorseType;
}

TEST_F(RidingControllerTest, MountingFollowsWithTheVehiclesCameraAndGettingOffLetsItGo) {
    Camera camera;
    Vehicle& horse = MakeHorse();
    horse.camera = &camera;
    controller->autoGallop = true;
    controller->MountVehicle(&horse, false);
    EXPECT_TRUE(player->IsRiding());
    EXPECT_EQ(horse.driver, player.get());
    EXPECT_EQ(camera.settings.target1, &horse);
    EXPECT_TRUE(cameras->riding);
    EXPECT_FALSE(controller->autoGallop);

    controller->DismountAndReset(false);
    EXPECT_FALSE(player->IsRiding());
    EXPECT_EQ(camera.settings.target1, nullptr);
    EXPECT_FALSE(cameras->riding);
}

TEST_F(RidingControllerTest, TheFireKeyRaisesTheWeaponInTheSaddleUntilItIdlesFiveSeconds) {
    constexpr int32_t FireKey = 5;
    Ride();
    // During a race the weapon stays down.
    bool racing = true;
    static bool* race = nullptr;
    race = &racing;
    PlayerController::hooks.raceRunning = [] { return *race; };
    input.SetKeyDown(FireKey);
    Step();
    EXPECT_FALSE(controller->ridingAim);
    input.SetKeyUp(FireKey);
    Step();

    racing = false;
    recorder->timedEvents.clear();
    input.SetKeyDown(FireKey);
    Step();
    EXPECT_TRUE(controller->ridingAim);
    EXPECT_TRUE(recorder->Offered(8));
    EXPECT_TRUE(recorder->Offered(26));
    input.SetKeyUp(FireKey);
    for (int32_t ms = 0; ms < 4900; ms += StepMs) Step();
    EXPECT_TRUE(controller->ridingAim);
    Step(4);
    EXPECT_FALSE(controller->ridingAim);
    EXPECT_EQ(recorder->timedEvents.back(), 27);
}

TEST_F(RidingControllerTest, TheAimKeyRaisesTheScopeOverTheHorseAndItsReleaseLowersIt) {
    constexpr int32_t AimKey = 6;
    Vehicle& horse = Ride();
    Camera scope;
    Entity lens;
    lens.SetHidden(true);
    WeaponDef rifle;
    rifle.aimCameraPos = &scope;
    rifle.aimModel = &lens;
    rifle.minFov = 2.0f;
    rifle.maxFov = 4.0f;
    player->currentWeapon = &rifle;

    input.SetKeyDown(AimKey);
    Step();
    EXPECT_TRUE(controller->ridingAim);
    EXPECT_TRUE(controller->ridingScope);
    EXPECT_EQ(scope.settings.target1, &horse);
    EXPECT_EQ(controller->zoomCamera, &scope.settings);
    EXPECT_FLOAT_EQ(controller->zoom, 3.0f);
    // The lens shows instead of the player.
    EXPECT_EQ(lens.GetFlags() & Entity::FlagHidden, 0u);
    EXPECT_NE(player->GetFlags() & Entity::FlagHidden, 0u);

    // Held past the latch time, the release lowers weapon and scope.
    Step(13);
    EXPECT_TRUE(controller->ridingScope);
    input.SetKeyUp(AimKey);
    Step();
    EXPECT_FALSE(controller->ridingAim);
    EXPECT_FALSE(controller->ridingScope);
    EXPECT_EQ(controller->zoomCamera, nullptr);
    EXPECT_NE(lens.GetFlags() & Entity::FlagHidden, 0u);
    EXPECT_EQ(player->GetFlags() & Entity::FlagHidden, 0u);
    player->currentWeapon = nullptr;
}

// The mount prompt over the level's vehicles, as Vehicle::FindNearest finds them: the camera
// stands at (0, 10, 1.3) looking along -y over a 960 by 640 viewport, and element 77 of the
// on-foot layout (x 385 to 585, y 20 to 420) is where the icon can be tapped.
class MountPromptTest : public RidingControllerTest {
protected:
    static constexpr int32_t IconArea = 77;
    void SetUp() override {
        RidingControllerTest::SetUp();
        LayoutWriter writer;
        for (int32_t r = 0; r <= IconArea; ++r) {
            const size_t at = writer.Add(GuiLevel::SpriteRecordType, int16_t(r * 10), 40);
            writer.SetWord(at, GuiLevel::AnimWord, -1);
            writer.SetWord(at, GuiLevel::VisibleWord, 0);
            writer.SetWord(at, GuiLevel::TextureWord, -1);
            writer.SetWord(at, GuiLevel::TweenWord, GuiLevel::NoTween);
            if (r == IconArea) {
                writer.SetWord(at, GuiLevel::WidthWord, 400);
                writer.SetWord(at, GuiLevel::HeightWord, 800);
            }
        }
        DataPackWriter pack;
        pack.Add("gui_level1.level", writer.Build());
        pack.Add("gui_level2.level", writer.Build());
        ASSERT_TRUE(pack.Save(dir.File("gui")));
        ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
        system.renderer->viewport = {0, 0, 960, 640};
        SetSquareLens(node, 1.0f, 100.0f);
        node.Update();
        cameras = std::make_unique<CameraManager>(&node);
        node.Update();
        controller->cameraManager = cameras.get();
        tutorials.clear();
        PlayerController::hooks.showTutorialOnce = [](int32_t n) { tutorials.push_back(n); };
    }
    void TapAt(float x, float y) {
        touches.PushTouchDown(0, int32_t(x), int32_t(y));
        Step();
        touches.PushTouchUp(0, int32_t(x), int32_t(y));
        Step();
    }
    // A horse of the level, set up from its definition as the level loader does.
    Vehicle& LevelHorse(Vec3 at = {}) {
        Vehicle& horse = MakeHorse("horse.zor", at);
        horse.LoadProperties(&horseDef);
        return horse;
    }

    static inline std::vector<int32_t> tutorials;
    TempDir dir;
    GuiLevelManager layouts;
    RecordingSystem system;
    CameraNode node{Vec3{0.0f, 10.0f, 1.3f}, Quat{}};
};

TEST_F(MountPromptTest, ATapOnTheIconOverTheNearestHorseGetsThePlayerOn) {
    Vehicle& horse = LevelHorse();
    Step();
    ASSERT_EQ(controller->interactIcon, 12);
    const float x = controller->interactIconPos[0], y = controller->interactIconPos[1];
    EXPECT_NEAR(x, 480.0f, 0.5f);
    EXPECT_GT(y, 320.0f) << "the horse's node lies below the camera";
    EXPECT_EQ(tutorials, std::vector<int32_t>{10});

    TapAt(x + 30.0f, y); // beyond the icon's reach
    EXPECT_FALSE(player->IsRiding());
    EXPECT_FALSE(controller->mountedByTouch);
    TapAt(x + 10.0f, y + 10.0f);
    EXPECT_TRUE(controller->mountedByTouch);
    EXPECT_EQ(player->ridden, &horse);
    EXPECT_EQ(PlayerState(), RiderState("MountRight"));
    EXPECT_EQ(controller->hudLayout, layouts.GetLevel(PlayerController::RidingLayout));
}

// The swipe strip measures its box on the layout the HUD shows: the riding one in the saddle.
TEST_F(MountPromptTest, TheWeaponSelectorFollowsTheRidingLayoutAndBack) {
    constexpr int32_t BoxRecord = WeaponSwipeSelector::BoxRecord;
    layouts.GetLevel(PlayerController::OnFootLayout)->SetWord(BoxRecord, GuiLevel::WidthWord, 200);
    layouts.GetLevel(PlayerController::RidingLayout)->SetWord(BoxRecord, GuiLevel::WidthWord, 440);
    WeaponSwipeSelector& selector = controller->GetWeaponSelector();
    controller->SetHudMode(0);
    selector.Update();
    EXPECT_EQ(selector.GetStripWidth(), 100);

    Vehicle& horse = LevelHorse();
    controller->MountVehicle(&horse, false);
    selector.Update();
    EXPECT_EQ(selector.GetStripWidth(), 220);

    controller->DismountAndReset(false);
    selector.Update();
    EXPECT_EQ(selector.GetStripWidth(), 100);
}

TEST_F(MountPromptTest, NoIconOverAHorseThePlayerMayNotTakeNow) {
    const struct {
        const char* why;
        void (*spoil)(Vehicle& horse, Player& player);
    } cases[] = {
        {"out of reach",
         [](Vehicle& h, Player&) {
             h.SetTransform({0, 8, 0}, Quat{}, {1, 1, 1});
         }},
        {"not for the player", [](Vehicle& h, Player&) { h.playerCanDriveIt = false; }},
        {"hidden", [](Vehicle& h, Player&) { h.SetHidden(true); }},
        {"switched off", [](Vehicle& h, Player&) { h.SetEnabled(false); }},
        {"a nearby object comes first", [](Vehicle& h, Player& p) { p.currentInteraction = &h; }},
    };
    for (const auto& c : cases) {
        horses.clear();
        Vehicle& horse = LevelHorse();
        c.spoil(horse, *player);
        Step();
        if (!player->currentInteraction) {
            EXPECT_EQ(controller->interactIcon, PlayerController::NoIcon) << c.why;
        }
        TapAt(480.0f, 340.0f);
        EXPECT_FALSE(player->IsRiding()) << c.why;
        EXPECT_FALSE(controller->mountedByTouch) << c.why;
        player->currentInteraction = nullptr;
    }
}

} // namespace
