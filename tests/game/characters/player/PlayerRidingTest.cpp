// The player on a vehicle: sitting on the horse's ride dummy or hidden in a seat without one,
// getting off at the side dummy or beside the vehicle and jumping off by its speed, and the
// state that follows an ended animation.
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/combat/WeaponDef.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelDummy.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/RidingModels.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/support/CountingFileSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float Eps = 1e-4f;
const Vec3 HorseAt{10.0f, 0.0f, 0.0f};
const Vec3 SeatOffset{0.0f, 0.0f, 1.2f};
const Vec3 SideOffset{1.5f, 0.0f, 0.0f};
constexpr float HorseRadius = 0.75f;

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, Eps) << what;
    EXPECT_NEAR(a.y, b.y, Eps) << what;
    EXPECT_NEAR(a.z, b.z, Eps) << what;
}

// The cached world matrix is refreshed before it is read, so a node moved through its parent or
// its attach target gives its present place. The translation sits in elements 12 to 14.
Vec3 WorldPosition(SceneNode* node) {
    node->RefreshWorldMatrix();
    return {node->worldMatrix.m[12], node->worldMatrix.m[13], node->worldMatrix.m[14]};
}

// A rotation by angle about the vertical axis.
Quat AboutZ(float angle) {
    // A unit quaternion holds half the angle, and the sine is negated to fit the engine's turning
    // sense. Angle 0 gives the identity, and a quarter turn gives z and w of about -0.7071 and
    // 0.7071.
    return Quat{0.0f, 0.0f, -std::sin(0.5f * angle), std::cos(0.5f * angle)};
}

// The horse carries a seat dummy above its root and a side dummy beside it; the cart has a
// plain seat node instead.
std::vector<uint8_t> MountModel(bool rideDummy) {
    return riding_models::MountModel(rideDummy, SeatOffset, SideOffset);
}

using riding_models::RiderModel;

// A vehicle whose script hooks record the events fired.
class TestVehicle : public Vehicle {
public:
    // The hooks are bound to this vehicle while the local pointer still has their full type.
    // Ownership then moves to scriptHooks, where Fired finds them again through
    // EntityScriptHooks::Of.
    TestVehicle() {
        auto hooks = std::make_unique<EntityScriptHooks>(nullptr);
        hooks->Bind(this);
        scriptHooks = std::move(hooks);
    }
    // Events come back in the order they fired, so comparing with {0, 1} checks both the order and
    // that nothing fired twice.
    std::vector<int32_t> Fired() const {
        std::vector<int32_t> events;
        for (const auto& e : EntityScriptHooks::Of(GetScriptHooks())->GetFired())
            events.push_back(e.event);
        return events;
    }
};

using Params = std::vector<std::pair<std::string, int32_t>>;

// The properties of a drive state. The type and action pair is what a rider's state is matched by
// against its vehicle's, while the label is kept apart so that the two machines can use different
// ones for the same action.
Params Drive(int32_t driveType, int32_t action, int32_t label) {
    return {{"StateType", 2},
            {"driveTypeList", driveType},
            {"driveActionList", action},
            {"StateLabel", label}};
}
Params Cover(int32_t action, int32_t label) {
    return {{"StateType", 1}, {"coverActionList", action}, {"StateLabel", label}};
}
Params Label(int32_t label) {
    return {{"StateLabel", label}};
}

// Builds two state machines, 0 for the player and 1 for the vehicle, and a player standing in the
// first. A test makes its own vehicle with MakeMount, since model, angle and starting state differ
// from case to case.
class PlayerRidingTest : public ActorStateTest {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("bip.zor", RiderModel());
        files->Add("horse.zor", MountModel(true));
        files->Add("cart.zor", MountModel(false));
        RenderScene::SetCurrent(&scene);

        W writer;
        // The way out shared by the ride and cover states: when nothing more specific follows an
        // ended state, the player lands in Next. Reaching Next therefore shows that no special
        // rule applied.
        const std::vector<W::Transition> follow{To("Next", -1, 0)};
        // RideGallop carries the same type 1 and action 41 as the horse's Gallop, so the two
        // match. The horse's Rear has action 44, which no state of the player has. Labels 1, 55
        // and 56 are the get-off actions that DismountAction returns.
        writer.machines.push_back(W::Machine{
            "character",
            {},
            {State("Stand", Label(1)), State("JumpFar", Label(55)), State("JumpNear", Label(56)),
             State("RideWait", Drive(1, 50, 70), {}, follow),
             State("RideGallop", Drive(1, 41, 71), {}, follow),
             State("CoverSwing", Cover(31, 72), {}, follow),
             State("CoverPeek", Cover(35, 73), {}, follow), State("Next", Label(74))}});
        writer.machines.push_back(
            W::Machine{"horse",
                       {},
                       {State("HorseStand", Label(1)), State("Gallop", Drive(1, 41, 41)),
                        State("Rear", Drive(1, 44, 44))}});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        ASSERT_TRUE(registry.LoadStream(stream));

        player = std::make_unique<Player>();
        // A place off the origin and a turn of its own, so that a kept placement can be told from
        // one reset to the seat's origin or taken over from the vehicle.
        player->SetTransform({3.0f, 4.0f, 0.0f}, AboutZ(1.0f), {1.0f, 1.0f, 1.0f});
        player->SetModel(Create("bip.zor"));
        player->shadowModel = Create("bip.zor");
        player->InitStateMachine(registry.GetMachine(0));
        player->SetState(Index("Stand"), true);
    }
    void TearDown() override {
        // The hooks are static and would reach into the next test. Player and horse go before the
        // managers below, because their model instances must be released while the model manager
        // still exists.
        Player::hooks = {};
        player.reset();
        horse.reset();
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
        RenderScene::SetCurrent(nullptr);
        ActorStateTest::TearDown();
    }
    static AnimatedModelInstance* Create(const char* name) {
        // A name that yields no animated model gives null here, as the cast fails quietly.
        return dynamic_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(PooledString(name)));
    }
    // A vehicle of that model at HorseAt, turned by angle, in the state of that name.
    TestVehicle& MakeMount(const char* model, float angle = 0.0f, const char* state = "Gallop") {
        // Replaces the vehicle of an earlier call and destroys it, so references and dummy nodes
        // taken from that one are dead afterwards. Loops fetch both again for each case.
        horse = std::make_unique<TestVehicle>();
        horse->SetModel(Create(model));
        horse->SetTransform(HorseAt, AboutZ(angle), {1.0f, 1.0f, 1.0f});
        // The body is there for its radius, which sets how far beside the vehicle a player without
        // a side dummy gets off.
        horse->capsuleBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, 1u);
        horse->capsuleBody->radius = HorseRadius;
        horse->InitStateMachine(registry.GetMachine(1));
        horse->SetState(registry.GetMachine(1)->FindState(PooledString(state)), true);
        return *horse;
    }
    int32_t PlayerState() const { return player->currentState ? player->currentState->index : -1; }
    SceneNode* Dummy(const char* name) const {
        // The node belongs to the current horse's model and is null when the model has no dummy of
        // that name.
        const ModelDummy* d = horse->GetModel()->FindDummy(PooledString(name), 0);
        return d ? d->node : nullptr;
    }

    std::shared_ptr<CountingFileSource> files;
    RenderScene scene;
    std::unique_ptr<Player> player;
    std::unique_ptr<TestVehicle> horse;
};

TEST_F(PlayerRidingTest, GettingOnSitsThePlayerOnTheRideDummy) {
    TestVehicle& v = MakeMount("horse.zor");
    // Any value but zero would do: it makes the reset by Mount visible.
    player->onFootMs = 70000;
    player->Mount(&v);

    EXPECT_TRUE(player->IsRiding());
    EXPECT_EQ(v.driver, player.get());
    EXPECT_EQ(player->onFootMs, 0);
    // The driver takes the drive state of its own machine that matches the horse's gallop.
    EXPECT_EQ(PlayerState(), Index("RideGallop"));
    EXPECT_TRUE(v.probeGroundUnderFootprint);
    // The seat has to be posed in time for the rider hanging on it, so the vehicle's model is
    // evaluated at once while ridden. Getting off sets it back to Deco::DecoPoseMode.
    EXPECT_EQ(v.GetModel()->deferredEvaluation, AnimatedModelInstance::EvaluateAtOnce);
    EXPECT_TRUE(player->IsHolstered());
    EXPECT_TRUE(player->shadowHidden);
    EXPECT_FALSE(player->shadowModel->visible);
    EXPECT_EQ(player->GetFlags() & Entity::FlagHidden, 0u);
    // The player's own placement is the seat's origin, and its model hangs on the seat.
    ExpectNear(player->GetTransform()->position, {});
    AnimatedModelInstance* model = player->GetModel();
    EXPECT_EQ(model->isAttached, 1);
    SceneNode* seat = Dummy("Ride_Dummy");
    ASSERT_NE(seat, nullptr);
    ExpectNear(WorldPosition(model->GetNode(0)), WorldPosition(seat));
    // HorseAt plus SeatOffset: 10 along x and 1.2 up, as this horse is not turned. It rules out
    // that player and seat agree at a wrong place.
    ExpectNear(WorldPosition(seat), {10.0f, 0.0f, 1.2f});
    // Everyone else finds the player where the horse is.
    ExpectNear(*player->GetPosition(), HorseAt);
    // Pointers are compared, so the player hands out the vehicle's own rotation and not an equal
    // copy.
    EXPECT_EQ(player->GetRotation(), v.GetRotation());
    EXPECT_EQ(v.Fired(), std::vector<int32_t>{0});
}

TEST_F(PlayerRidingTest, ASeatWithoutARideDummyHidesThePlayer) {
    TestVehicle& cart = MakeMount("cart.zor");
    player->Mount(&cart);
    EXPECT_TRUE(player->IsRiding());
    EXPECT_NE(player->GetFlags() & Entity::FlagHidden, 0u);
    EXPECT_EQ(player->GetModel()->isAttached, 0);
    // Riding and driving are separate: the player counts as riding the cart, yet the cart gets no
    // driver because there is no dummy to sit on.
    EXPECT_EQ(cart.driver, nullptr);
    // Its placement is kept: nothing carries the model.
    ExpectNear(player->GetTransform()->position, {3.0f, 4.0f, 0.0f});
    EXPECT_TRUE(player->shadowHidden);

    player->Dismount();
    EXPECT_EQ(player->GetFlags() & Entity::FlagHidden, 0u);
    // Both events fire without a driver too, so scripts see the cart being boarded and left like
    // the horse.
    EXPECT_EQ(cart.Fired(), (std::vector<int32_t>{0, 1}));
}

// The first seed whose first leap-duration draw is ms.
int32_t SeedForLeapMs(int32_t ms) {
    // The search has no upper end and stops only because the callers ask for values within 1000 to
    // 2000. It leaves the generator one draw further, so the caller has to seed again with the
    // result.
    for (int32_t seed = 1;; ++seed) {
        RandomSeed(seed);
        if (RandomInt(1000, 2000) == ms) return seed;
    }
}

// The distance is half the speed times the time: 8 for 1.5 seconds gives 6, which is above 5 and
// picks JumpFar. Speed 1 for one second gives 0.5, which still leaps but keeps the plain Stand
// action.
TEST_F(PlayerRidingTest, GettingOffJumpsOnByTheVehiclesSpeed) {
    struct Case {
        float speed;
        int32_t leapMs;
        float distance; // 0: no leap
        const char* state;
    } cases[] = {
        {0.0f, 1200, 0.0f, "Stand"},       {8.0f, 1500, 6.0f, "JumpFar"},
        {1.0f, 1000, 0.5f, "Stand"},       {2.0f, 1500, 1.5f, "JumpNear"},
        {5.0f, 1999, 4.9975f, "JumpNear"},
    };
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.speed) + " " + std::to_string(k.leapMs);
        // An odd angle keeps the facing off both axes, so a leap along a world axis would be
        // noticed.
        TestVehicle& v = MakeMount("horse.zor", 0.7f);
        // Ends the leap left by the previous case, so that the time checked below can come only
        // from this Dismount.
        player->CancelLeap();
        player->Mount(&v);
        v.speed = k.speed;
        // Seeding comes directly before Dismount, whose first draw must be the leap time. Another
        // draw in between would shift the sequence and give a different time.
        RandomSeed(SeedForLeapMs(k.leapMs));
        player->Dismount();

        EXPECT_FALSE(player->IsRiding()) << what;
        EXPECT_EQ(v.driver, nullptr) << what;
        EXPECT_EQ(PlayerState(), Index(k.state)) << what;
        if (k.distance > 0.0f) {
            ASSERT_EQ(player->leapTimeMs, k.leapMs) << what;
            // A leap decelerating to rest covers half its start speed times its time.
            const float seconds = 0.001f * float(k.leapMs);
            // Solved for the speed, this gives the vehicle's own: for 6 over 1.5 seconds the leap
            // starts at 8.
            EXPECT_NEAR(0.5f * player->leapHorizontalSpeed * seconds, k.distance, 1e-4f) << what;
            EXPECT_EQ(player->leapVerticalSpeed, 0.0f) << what;
            // Stepped through, the leap carries the player that far on the way the vehicle
            // faced, staying level.
            Vec3 along;
            // The player's forward is negative y, so turning that vector by the leap's rotation
            // must give the vehicle's facing.
            QuaternionRotateVector(along, player->leapRotation, Vec3{0.0f, -1.0f, 0.0f});
            ExpectNear(along, v.facingDir, what);
            const Vec3 start = player->GetTransform()->position;
            // UpdateLeap moves the pending position, not the transform, so the walk starts from a
            // copy of the place where the player got off.
            player->pendingMotion.position = start;
            // Milliseconds and seconds are both set and must agree. The 1500 ms leap takes exactly
            // 75 steps, while 1999 ms ends inside the 100th, so the last step must count only in
            // part for the distance to come out.
            player->frameMs = 20.0f;
            player->frameSeconds = 0.02f;
            while (!player->UpdateLeap()) {
            }
            const Vec3 end = player->pendingMotion.position;
            ExpectNear(end,
                       {start.x + k.distance * v.facingDir.x, start.y + k.distance * v.facingDir.y,
                        start.z},
                       what);
        } else {
            EXPECT_EQ(player->leapTimeMs, 0) << what;
        }
    }
}

// Both limits belong to the lower action: up to 0.5 gives 1, above it and up to 5 gives 56, and
// beyond that 55. A negative distance counts as no leap.
TEST_F(PlayerRidingTest, TheGetOffActionFollowsTheLeapDistance) {
    struct Case {
        float distance;
        int32_t action;
    } cases[] = {{-1.0f, 1}, {0.0f, 1}, {0.5f, 1}, {0.5001f, 56}, {5.0f, 56}, {5.001f, 55}};
    for (const Case& k : cases)
        EXPECT_EQ(Player::DismountAction(k.distance), k.action) << k.distance;
    // The edge values come out exact in float.
    EXPECT_EQ(Player::DismountLeapDistance(1.0f, 1000), 0.5f);
    EXPECT_NEAR(Player::DismountLeapDistance(8.0f, 1500), 6.0f, 1e-5f);
    EXPECT_EQ(Player::DismountLeapDistance(0.0f, 1999), 0.0f);
}

TEST_F(PlayerRidingTest, GettingOffStandsThePlayerAtTheExitWithTheVehiclesTurn) {
    // The quarter turn tells an exit laid out in the vehicle's own axes from one in world axes.
    const float quarter = 1.5707964f;
    struct Case {
        float angle;
        bool sideDummy, dying;
    } cases[] = {
        {0.0f, false, false}, {quarter, false, false}, {0.0f, true, false}, {quarter, true, true}};
    for (const Case& k : cases) {
        const std::string what =
            std::to_string(k.angle) + (k.sideDummy ? " side" : "") + (k.dying ? " dying" : "");
        TestVehicle& v = MakeMount("horse.zor", k.angle);
        player->SetState(Index("Next"), true);
        player->Mount(&v);
        // Set after Mount to choose the side exit, and looked up anew because the node belongs to
        // the horse just made.
        if (k.sideDummy) player->mountDummy = Dummy("StartRide_L_Dummy");
        // The dying case has a side dummy as well, which shows that dying takes precedence over
        // it.
        v.dying = k.dying;
        player->Dismount();

        const Vec3 at = player->GetTransform()->position;
        if (k.dying) {
            // A dying vehicle: its own position, and no get-off action.
            ExpectNear(at, HorseAt, what);
            EXPECT_EQ(PlayerState(), Index("RideGallop")) << what;
        } else if (k.sideDummy) {
            ExpectNear(at, WorldPosition(Dummy("StartRide_L_Dummy")), what);
        } else {
            // The body's radius out to the side: across the vehicle's facing, not along it.
            const Vec3 off{at.x - HorseAt.x, at.y - HorseAt.y, at.z - HorseAt.z};
            // A length of 0.75 and a zero product with the facing leave two possible points, one
            // on each side. Which of them is taken is not checked.
            EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), HorseRadius, Eps) << what;
            EXPECT_NEAR(off.x * v.facingDir.x + off.y * v.facingDir.y, 0.0f, Eps) << what;
            EXPECT_NEAR(off.z, 0.0f, Eps) << what;
        }
        const Quat& q = player->GetTransform()->rotation;
        const Quat& want = *v.GetRotation();
        // The rotation is taken over bit for bit, hence no tolerance. The negated quaternion,
        // though the same turn, would not pass.
        EXPECT_TRUE(q.x == want.x && q.y == want.y && q.z == want.z && q.w == want.w) << what;
        EXPECT_FALSE(player->shadowHidden) << what;
        EXPECT_TRUE(player->shadowModel->visible) << what;
        EXPECT_EQ(player->GetModel()->isAttached, 0) << what;
        EXPECT_EQ(player->GetModel()->GetNode(0)->GetAttachTarget(), nullptr) << what;
        EXPECT_EQ(player->mountDummy, nullptr) << what;
        EXPECT_FALSE(v.probeGroundUnderFootprint) << what;
        EXPECT_EQ(v.GetModel()->deferredEvaluation, Deco::DecoPoseMode) << what;
        EXPECT_EQ(v.Fired(), (std::vector<int32_t>{0, 1})) << what;
    }
}

TEST_F(PlayerRidingTest, WithoutAVehicleGettingOffOnlyLetsGo) {
    // An actor that is no Vehicle: there is no driver to clear and no exit to compute, so Dismount
    // only drops the links and the player keeps its state and place.
    TestActor other;
    player->ridden = &other;
    player->mountDummy = player->GetModel()->GetNode(1);
    player->Dismount();
    EXPECT_FALSE(player->IsRiding());
    EXPECT_EQ(player->mountDummy, nullptr);
    EXPECT_EQ(PlayerState(), Index("Stand"));
    ExpectNear(player->GetTransform()->position, {3.0f, 4.0f, 0.0f});

    // No side free and no game to ask: the player gets off by itself.
    TestVehicle& v = MakeMount("horse.zor");
    player->Mount(&v);
    player->OnMountKilled();
    EXPECT_FALSE(player->IsRiding());
    EXPECT_EQ(v.driver, nullptr);
    // Mounting nothing changes nothing.
    player->Mount(nullptr);
    EXPECT_FALSE(player->IsRiding());
}

TEST_F(PlayerRidingTest, AnEndedStateIsFollowedByTheVehiclesDriveStateOrTheWeaponsRule) {
    std::vector<WeaponDef> weapons(4);
    // Indexed by slot: types 0 and 9 are the melee ones, 11 is thrown and 1 is a firearm. The
    // cases below name these slots, not the types.
    const int32_t types[] = {0, 9, 11, 1};
    for (size_t i = 0; i < weapons.size(); ++i) weapons[i].weaponType = types[i];
    player->AllocateSlots(int32_t(weapons.size()));
    for (size_t i = 0; i < weapons.size(); ++i) player->SetWeapon(int32_t(i), &weapons[i]);

    struct Case {
        const char* horseState; // null: on foot
        const char* state;
        int32_t weaponSlot;
        const char* next;
    } cases[] = {
        {"Gallop", "RideWait", 3, "RideGallop"},
        {"Rear", "RideWait", 3, "Next"},     // no drive state of the rider matches
        {"Gallop", "RideGallop", 3, "Next"}, // only the waiting drive state follows the horse
        {nullptr, "CoverSwing", 0, "Stand"}, // melee
        {nullptr, "CoverSwing", 1, "Stand"}, // the other melee type
        {nullptr, "CoverSwing", 2, "Stand"}, // thrown
        {nullptr, "CoverSwing", 3, "Next"},  // a firearm
        {nullptr, "CoverPeek", 0, "Next"},   // a cover action past the attacks
    };
    for (const Case& k : cases) {
        const std::string what = std::string(k.state) + " " + std::to_string(k.weaponSlot);
        if (k.horseState) {
            MakeMount("horse.zor", 0.0f, k.horseState);
            // Set directly instead of through Mount, which would already pick the matching drive
            // state and hide what OnStateFinished chooses.
            player->ridden = horse.get();
        } else {
            player->ridden = nullptr;
        }
        player->SelectWeapon(k.weaponSlot, false, false);
        player->SetState(Index(k.state), true);
        // Makes sure the starting state was really entered; otherwise a case expecting Next or
        // Stand could pass for the wrong reason.
        ASSERT_EQ(PlayerState(), Index(k.state)) << what;
        player->OnStateFinished();
        EXPECT_EQ(PlayerState(), Index(k.next)) << what;
        EXPECT_FALSE(player->forceStateChange) << what;
    }
    player->ridden = nullptr;
    // The slots were filled with addresses of the local weapons, so they are emptied before that
    // vector goes out of scope.
    player->AllocateSlots(0);
}

} // namespace
