// An AI character getting on and off vehicles made from written models: a horse with a seat and
// mount points and a carriage without a seat; the leap off, the action it plays, the drop point
// and the point path it leaves behind, and the NPC's save record riding back into the saddle.
#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Random.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/System.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelDummy.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/RidingModels.h"
#include "tests/support/CountingFileSource.h"
#include "tests/support/TestApplication.h"
#include "tools/lib/StatesGameWriter.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float Eps = 1e-4f;
constexpr int32_t StandAction = 1;
constexpr int32_t FarLeapAction = 55;
constexpr int32_t RideAction = 40;
// The seat is above the horse's back, the left mount point 1.5 to its left (-x).
constexpr Vec3 SeatOffset{0.0f, 0.0f, 1.2f};
constexpr Vec3 LeftPointOffset{-1.5f, 0.0f, 0.0f};

std::vector<uint8_t> VehicleModel(bool seat) {
    return riding_models::MountModel(seat, SeatOffset, LeftPointOffset);
}

using riding_models::RiderModel;

Vec3 WorldPosition(SceneNode& node) {
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

AnimatedModelInstance* RiderTestModel(const char* name) {
    return dynamic_cast<AnimatedModelInstance*>(
        ModelManager::GetInstance()->CreateInstance(PooledString(name)));
}

// The rotation about z by angle (radians); angle 0 faces -y.
Quat Heading(float angle) {
    return Quat{0.0f, 0.0f, -std::sin(0.5f * angle), std::cos(0.5f * angle)};
}

// A vehicle that can be a level object (one template property).
class LevelVehicle : public Vehicle {
public:
    void GiveProperties() { properties = std::make_shared<EntityPropertyArray>(1); }
};

// A level NPC with a rider model, a shadow and a machine of standing, riding, the far get-off
// and the corpse; its animation player is stepped by nobody.
class RidingNpc : public Npc {
public:
    explicit RidingNpc(const StateMachineData* machine) {
        definition = &own;
        SetModel(RiderTestModel("rider.zor"));
        shadowModel = RiderTestModel("rider.zor");
        SetTransform({0.0f, -3.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        InitStateMachine(machine);
        PlayAction(StandAction);
        properties = std::make_shared<EntityPropertyArray>(1);
    }
    AnimationPlayer* GetAnimationPlayer() override { return &player; }
    void PlayStateAnimation(const PooledString&, bool, int32_t, bool) override {}
    int32_t Action() const { return currentState ? currentState->stateLabel : -1; }
    const char* StateName() const {
        return currentState ? currentState->GetData()->name->c_str() : "";
    }
    bool Hidden() const { return (GetFlags() & Entity::FlagHidden) != 0; }
    // The leap's distance from its start speed and duration (it slows evenly to a stop).
    float LeapDistance() const { return 0.5f * leapHorizontalSpeed * float(leapTimeMs) * 0.001f; }

    NPCDef own;
    AnimationPlayer player;
};

class AICharacterMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::SetApplication(&app, "AICharacterMountTest");
        files = CountingFileSource::Install();
        files->Add("rider.zor", RiderModel());
        files->Add("horse.zor", VehicleModel(true));
        files->Add("carriage.zor", VehicleModel(false));
        RenderScene::SetCurrent(&scene);

        StatesGameWriter writer;
        std::vector<StatesGameWriter::State> states;
        for (const auto& [name, label] : std::vector<std::pair<const char*, int32_t>>{
                 {"Stand", StandAction}, {"Ride", RideAction}, {"FarLeap", FarLeapAction}})
            states.push_back(MakeState(name, label));
        states.push_back(MakeState("Corpse", 70));
        writer.machines.push_back(StatesGameWriter::Machine{"rider", {}, std::move(states)});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        ASSERT_TRUE(registry.LoadStream(stream));
        RandomSeed(5);
    }
    void TearDown() override {
        npcs.clear();
        vehicles.clear();
        ActorStateCollection::DestroyAll();
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
        RenderScene::SetCurrent(nullptr);
        System::SetApplication(nullptr, "");
    }
    static StatesGameWriter::State MakeState(const char* name, int32_t label) {
        StatesGameWriter::State s;
        s.name = name;
        s.params = {{"StateLabel", label}};
        s.groups.push_back(StatesGameWriter::Group{std::string(name) + "_anim", 0, {}});
        return s;
    }
    RidingNpc& MakeNpc() {
        npcs.push_back(std::make_unique<RidingNpc>(registry.GetMachine(0)));
        return *npcs.back();
    }
    // A vehicle of that model at `at` facing by heading, with a body of radius 2.
    LevelVehicle& MakeVehicle(const char* model, const Vec3& at = {}, float heading = 0.0f) {
        vehicles.push_back(std::make_unique<LevelVehicle>());
        LevelVehicle& v = *vehicles.back();
        v.definition = v.vehicleDef = &horseDef;
        v.SetModel(RiderTestModel(model));
        v.SetTransform(at, Heading(heading), Vec3{1.0f, 1.0f, 1.0f});
        v.capsuleBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, 0u);
        v.capsuleBody->radius = 2.0f;
        return v;
    }

    TestApplication app;
    std::shared_ptr<CountingFileSource> files;
    RenderScene scene;
    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
    VehicleDef horseDef;
    std::vector<std::unique_ptr<RidingNpc>> npcs;
    std::vector<std::unique_ptr<LevelVehicle>> vehicles;
};

TEST_F(AICharacterMountTest, ASeatedRiderHangsOnTheSeatAndAVehicleWithoutOneHidesIt) {
    for (const bool seat : {true, false}) {
        SCOPED_TRACE(seat ? "horse" : "carriage");
        RidingNpc& npc = MakeNpc();
        Vehicle& v = MakeVehicle(seat ? "horse.zor" : "carriage.zor", {4.0f, 5.0f, 0.0f});
        npc.Mount(&v);

        EXPECT_EQ(npc.ridden, &v);
        EXPECT_EQ(v.driverRider, &npc);
        EXPECT_EQ(v.driver, seat ? &npc : nullptr);
        EXPECT_TRUE(npc.IsHolstered());
        EXPECT_TRUE(npc.shadowHidden);
        EXPECT_FALSE(npc.shadowModel->visible);
        EXPECT_EQ(npc.Hidden(), !seat);
        EXPECT_EQ(npc.GetModel()->isAttached, seat ? 1 : 0);
        if (seat) {
            // The model sits on the seat; its own placement is the seat's origin.
            const Vec3 hung = WorldPosition(*npc.GetModel()->GetNode(0));
            const Vec3 at = WorldPosition(*riding_models::MountPoint(v, "Ride_Dummy"));
            EXPECT_NEAR(hung.x, at.x, Eps);
            EXPECT_NEAR(hung.y, at.y, Eps);
            EXPECT_NEAR(hung.z, SeatOffset.z, Eps);
            EXPECT_EQ(npc.GetTransform()->position.y, 0.0f);
        }
        npc.Dismount();
        EXPECT_FALSE(npc.IsRiding());
        EXPECT_FALSE(npc.Hidden());
        EXPECT_EQ(npc.GetModel()->isAttached, 0);
        EXPECT_EQ(v.driver, nullptr);
        EXPECT_EQ(v.driverRider, nullptr);
    }
}

// Off a standing vehicle beside it at its body's radius along its own x axis, or at the mount
// point it got on by; off a dead or dying one where it lies. The rider faces as the vehicle.
TEST_F(AICharacterMountTest, GettingOffDropsBesideTheVehicleAtItsMountPointOrWhereItLies) {
    const float quarter = 0.5f * 3.14159265f;
    const Vec3 at{10.0f, 20.0f, 1.0f};
    const struct {
        const char* what;
        bool fromMountPoint;
        bool dying, dead;
        Vec3 drop;
    } cases[] = {
        // Turned a quarter, its x axis points along +y.
        {"beside", false, false, false, {10.0f, 22.0f, 1.0f}},
        {"mount point", true, false, false, {10.0f, 18.5f, 1.0f}},
        {"dying", true, true, false, at},
        {"dead", false, false, true, at},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RidingNpc& npc = MakeNpc();
        Vehicle& v = MakeVehicle("horse.zor", at, quarter);
        npc.Mount(&v);
        if (c.fromMountPoint) npc.mountDummy = riding_models::MountPoint(v, "StartRide_L_Dummy");
        v.dying = c.dying;
        v.dead = c.dead;
        npc.Dismount();

        const Transform& t = *npc.GetTransform();
        EXPECT_NEAR(t.position.x, c.drop.x, Eps);
        EXPECT_NEAR(t.position.y, c.drop.y, Eps);
        EXPECT_NEAR(t.position.z, c.drop.z, Eps);
        EXPECT_EQ(t.rotation.z, v.GetTransform()->rotation.z);
        EXPECT_EQ(t.rotation.w, v.GetTransform()->rotation.w);
        // The motion starts over from there: the next step does not pull it back to the seat.
        EXPECT_NEAR(npc.committedMotion.position.x, c.drop.x, Eps);
        EXPECT_NEAR(npc.committedMotion.position.y, c.drop.y, Eps);
        // The model is its own again, drawn at the drop point with its shadow.
        EXPECT_EQ(npc.GetModel()->isAttached, 0);
        const Vec3 root = WorldPosition(*npc.GetModel()->GetNode(0));
        EXPECT_NEAR(root.x, c.drop.x, Eps);
        EXPECT_NEAR(root.y, c.drop.y, Eps);
        EXPECT_FALSE(npc.shadowHidden);
        EXPECT_TRUE(npc.shadowModel->visible);
        EXPECT_EQ(npc.mountDummy, nullptr);
    }
}

// At 10 units per second the leap lasts 1000 to 1999 ms and covers 5 to 10 units; the far
// get-off plays beyond 5. Off a dead or dying horse it is 10 % to 50 % longer and no get-off
// plays: the rider keeps the state it was in.
TEST_F(AICharacterMountTest, TheLeapCarriesTheVehiclesSpeedAndADeadMountLengthensIt) {
    int32_t farLeaps = 0;
    for (const char* mount : {"alive", "dying", "dead"}) {
        const bool down = std::string(mount) != "alive";
        for (int draw = 0; draw < 40; ++draw) {
            SCOPED_TRACE(testing::Message() << mount << " " << draw);
            RidingNpc& npc = MakeNpc();
            Vehicle& v = MakeVehicle("horse.zor");
            npc.Mount(&v);
            npc.PlayAction(RideAction);
            v.speed = 10.0f;
            v.dying = std::string(mount) == "dying";
            v.dead = std::string(mount) == "dead";
            npc.Dismount();

            const int32_t ms = npc.leapTimeMs;
            ASSERT_GE(ms, 1000);
            ASSERT_LT(ms, 2000);
            const float distance = npc.LeapDistance();
            const float plain = 10.0f * 0.0005f * float(ms);
            if (down) {
                EXPECT_GE(distance, 1.1f * plain - Eps);
                EXPECT_LT(distance, 1.5f * plain + Eps);
                EXPECT_EQ(npc.Action(), RideAction);
            } else {
                EXPECT_NEAR(distance, plain, Eps);
                EXPECT_GE(distance, 5.0f - Eps);
                EXPECT_LT(distance, 10.0f);
                EXPECT_EQ(npc.Action(), distance > 5.0f ? FarLeapAction : StandAction);
                farLeaps += npc.Action() == FarLeapAction;
            }
            // Along the rider's (and the horse's) forward axis, -y.
            EXPECT_NEAR(collision::Rotate(npc.leapRotation, Vec3{0.0f, -1.0f, 0.0f}).y, -1.0f, Eps);
        }
    }
    EXPECT_GT(farLeaps, 0);
}

// A short leap off a standing horse: a dead rider lies down as a corpse, a living one stands.
TEST_F(AICharacterMountTest, AShortLeapStandsTheRiderOrLaysADeadOneDown) {
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        RidingNpc& npc = MakeNpc();
        Vehicle& v = MakeVehicle("horse.zor");
        npc.Mount(&v);
        npc.PlayAction(RideAction);
        v.speed = 2.0f;
        npc.dead = dead;
        npc.Dismount();
        EXPECT_STREQ(npc.StateName(), dead ? "Corpse" : "Stand");
    }
}

// A character on a point path forgets it on getting off and idles from the drop point; one
// without a path keeps its behaviour state. Riding nothing only forgets the mount point.
TEST_F(AICharacterMountTest, APathFollowerForgetsItsPathAndIdlesWhereItGotOff) {
    for (const bool onPath : {true, false}) {
        SCOPED_TRACE(onPath);
        RidingNpc& npc = MakeNpc();
        Vehicle& v = MakeVehicle("horse.zor", {6.0f, 0.0f, 0.0f});
        npc.Mount(&v);
        if (onPath)
            npc.FollowPoints(nullptr,
                             {{6.0f, 0.0f, 0.0f}, {6.0f, -10.0f, 0.0f}, {6.0f, -20.0f, 0.0f}});
        npc.ai.state = NpcAiController::StateFollow;
        npc.Dismount();
        EXPECT_TRUE(npc.path.empty());
        if (onPath) {
            EXPECT_EQ(npc.ai.state, NpcAiController::StateIdle);
            EXPECT_NEAR(npc.ai.homePosition.x, 8.0f, Eps); // beside the horse, at radius 2
            EXPECT_NEAR(npc.ai.homePosition.y, 0.0f, Eps);
        } else {
            EXPECT_EQ(npc.ai.state, NpcAiController::StateFollow);
        }
    }
    RidingNpc& walker = MakeNpc();
    walker.mountDummy = riding_models::MountPoint(MakeVehicle("horse.zor"), "StartRide_L_Dummy");
    walker.ai.state = NpcAiController::StateFollow;
    walker.Dismount();
    EXPECT_EQ(walker.mountDummy, nullptr);
    EXPECT_EQ(walker.ai.state, NpcAiController::StateFollow);
    EXPECT_EQ(walker.GetTransform()->position.y, -3.0f);
}

// A level NPC saved on a named horse is seated on it again when its record loads; a record of
// riding nothing gets a riding character off.
TEST_F(AICharacterMountTest, ASavedRiderIsSeatedAgainOnLoadAndARecordOfNothingGetsItOff) {
    World world;
    const PooledString horseName("Horse");
    LevelVehicle& horse = MakeVehicle("horse.zor", {3.0f, 4.0f, 0.0f});
    horse.SetName(&horseName);
    horse.GiveProperties();
    world.entities.Add(&horse);

    RidingNpc& rider = MakeNpc();
    rider.Mount(&horse);
    MemoryStream riding;
    ASSERT_EQ(rider.Save(riding), 1);
    rider.Dismount();
    RidingNpc& walker = MakeNpc();
    MemoryStream walking;
    ASSERT_EQ(walker.Save(walking), 1);

    RidingNpc& loaded = MakeNpc();
    const ByteBuffer& saved = riding.GetBuffer();
    MemoryStream in(saved.Data(), uint32_t(saved.Size()), PooledString("save"));
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.ridden, &horse);
    EXPECT_EQ(horse.driver, &loaded);
    EXPECT_EQ(loaded.GetModel()->isAttached, 1);
    EXPECT_TRUE(loaded.shadowHidden);

    const ByteBuffer& none = walking.GetBuffer();
    MemoryStream off(none.Data(), uint32_t(none.Size()), PooledString("save"));
    ASSERT_TRUE(loaded.Load(off));
    EXPECT_FALSE(loaded.IsRiding());
    EXPECT_EQ(horse.driver, nullptr);
    EXPECT_EQ(loaded.GetModel()->isAttached, 0);
    EXPECT_FALSE(loaded.shadowHidden);
    world.entities.Remove(&horse);
}

} // namespace
