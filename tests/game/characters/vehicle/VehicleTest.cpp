// The vehicle object: who may drive it and where it is found, leaving play, placing, the
// damage smoke, taking hits and dying, the cameras and the drive resets.
#include "engine/core/MemoryStream.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/PlayerController.h"
#include "game/combat/Damage.h"
#include "game/combat/HitPart.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/AchievementManager.h"
#include "gui/hud/Minimap.h"
#include "scene/graph/CameraNode.h"
#include "tests/game/characters/vehicle/VehicleFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vehicle_fixture;

namespace {

// Runs real vehicles through single operations: a test builds them, writes their fields directly,
// makes the call and reads the fields back. The vehicles share one state machine and the static
// list Vehicle::allVehicles, which loading fills and FindNearest searches, so SetUp empties it
// before every test. Make stores the definition, constructs the vehicle on it and loads it; tests
// that need something in place before the load build a TestVehicle by hand. Objects such as the
// world, the minimap or the player controller are mostly just created as locals, without being
// handed to the vehicle, so they have to exist before the call that is to reach them.
class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override { Vehicle::allVehicles.ClearAll(); }
    // The definition goes into defs first because the vehicle gets a bare pointer to it. Until the
    // next one is made, defs.back() is the definition of the newest vehicle, and some tests edit
    // it there after the load.
    std::unique_ptr<TestVehicle> Make(int32_t type, const Vec3& at = {}) {
        defs.push_back(MakeDefinition(type));
        auto v = std::make_unique<TestVehicle>(defs.back().get(), machine, at);
        v->LoadFromDefinition();
        return v;
    }

    // Members of the fixture outlive the locals of a test body, so the machine and the definitions
    // are still there when the vehicles are destroyed.
    VehicleMachine machine;
    std::vector<std::unique_ptr<VehicleDef>> defs;
};

// A plain hit of amount, without a shot id.
void Arm(Damage& d, float amount) {
    // Two fields are written and the rest stay as they were, so a Damage that is reused carries
    // its other values into the next hit.
    d.Kinetic = amount;
    d.hitId = -1;
}

} // namespace

// A vehicle counts as drivable unless its properties hold the key with a false value. Missing
// properties and a missing key both leave it on offer, so just the last case expects nullptr.
TEST_F(VehicleTest, OnlyDrivableVehiclesAreFound) {
    struct Case {
        const char* what;
        bool properties;
        bool driveKey;
        int32_t value;
        bool found;
    };
    for (const Case& c :
         {Case{"spawned, no properties", false, false, 0, true},
          Case{"level object without the key", true, false, 0, true},
          Case{"key true", true, true, 1, true}, Case{"key false", true, true, 0, false}}) {
        // Empties the list again within the test, so that a vehicle of the case before cannot be
        // the one found.
        Vehicle::allVehicles.ClearAll();
        defs.push_back(MakeDefinition(HorseType));
        TestVehicle v(defs.back().get(), machine);
        // The properties must be in place before the load that follows, since the search is asked
        // right after it.
        if (c.properties) v.GiveProperties(c.driveKey, c.value);
        v.LoadFromDefinition();
        EXPECT_EQ(Vehicle::FindNearest({0.5f, 0.0f, 0.0f}), c.found ? &v : nullptr) << c.what;
    }
}

TEST_F(VehicleTest, FindNearestTakesTheNearestWithinItsRadius) {
    auto near = Make(HorseType, {0.0f, 0.0f, 0.0f});
    auto far = Make(HorseType, {3.0f, 0.0f, 0.0f});
    // Loading again lists the vehicle once, at the end.
    near->LoadFromDefinition();
    EXPECT_EQ(Vehicle::allVehicles.Items(), (std::vector<Vehicle*>{far.get(), near.get()}));
    // The box 2 x 4 x 2 gives the radius sqrt(6) + 1.
    EXPECT_NEAR(near->radii[0], std::sqrt(6.0f) + 1.0f, 1e-5f);
    // At x = 1 the near horse is 1 away and the far one 2; at x = 2 it is the other way round. All
    // these distances lie within the radius of about 3.449, and near wins at x = 1 although it is
    // listed last, so distance decides and not list order.
    EXPECT_EQ(Vehicle::FindNearest({1.0f, 0.0f, 0.0f}), near.get());
    EXPECT_EQ(Vehicle::FindNearest({2.0f, 0.0f, 0.0f}), far.get());
    // The nearest one decides: out of its radius, nothing is offered.
    EXPECT_EQ(Vehicle::FindNearest({7.0f, 0.0f, 0.0f}), nullptr);
    // Squared distances against the squared radius 11.899.
    EXPECT_EQ(Vehicle::FindNearest({3.0f, 3.4f, 0.0f}), far.get());
    // Straight above the far horse the height alone counts: 3.4 squared is 11.56 and still inside,
    // 3.5 squared is 12.25 and outside.
    EXPECT_EQ(Vehicle::FindNearest({3.0f, 3.5f, 0.0f}), nullptr);
}

// The changed vehicle stands exactly at the point asked for, the other one 2 units away and within
// its radius. Getting the other one shows that an unavailable vehicle is passed over during the
// search, instead of being picked as the nearest and then refused.
TEST_F(VehicleTest, BusyDeadOrHiddenVehiclesAreNotOffered) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing and
        // convert to it.
        void (*change)(TestVehicle&);
    };
    for (const Case& c : {Case{"hidden", [](TestVehicle& v) { v.SetHidden(true); }},
                          Case{"disabled", [](TestVehicle& v) { v.SetEnabled(false); }},
                          Case{"dying", [](TestVehicle& v) { v.SetDeathStage(1); }},
                          Case{"busy drive action", [](TestVehicle& v) { v.PlayAction(70); }}}) {
        Vehicle::allVehicles.ClearAll();
        auto other = Make(HorseType, {2.0f, 0.0f, 0.0f});
        auto v = Make(HorseType);
        c.change(*v);
        EXPECT_EQ(Vehicle::FindNearest({0.0f, 0.0f, 0.0f}), other.get()) << c.what;
    }
}

// Sets up references to the horse from many sides: the world's list, its spawn source, a rider, an
// actor about to mount, another vehicle's target, the player's horse and a map icon. Despawn gets
// no arguments, so it has to find all of these itself. One that stayed behind would point to a
// vehicle that has left play.
TEST_F(VehicleTest, DespawnLeavesTheRegistryAndEveryReference) {
    World world;
    auto horse = Make(HorseType);
    auto other = Make(HorseType, {2.0f, 0.0f, 0.0f});
    world.AddVehicle(horse.get());
    ProcTaxiDestination source;
    horse->SetSpawnSource(&source);
    // Taking a spawn source counts the horse as one of its users; Despawn has to give that count
    // back, or the source would go on counting a vehicle that is gone.
    EXPECT_EQ(source.userCount, 1);
    ground_fixture::GroundActor rider;
    ground_fixture::GroundActor walker;
    rider.ridden = horse.get();
    horse->driver = &rider;
    walker.mountTarget = horse.get();
    other->fireTarget = horse.get();
    // The pending shot is set together with its target, because losing the target must also cancel
    // the request.
    other->fireRequest = true;
    PlayerController controller;
    controller.playerHorse = horse.get();
    Minimap minimap;
    Minimap* map = &minimap;
    map->icons[0].owner = horse.get();
    map->icons[1].owner = other.get();
    // The icons are written straight into the array, so the count has to be set by hand to match.
    map->iconCount = 2;

    horse->Despawn();
    // The list closes up: the other horse's icon moves from slot 1 to slot 0. The count is
    // asserted first, since slot 0 means nothing in an empty list.
    ASSERT_EQ(map->iconCount, 1);
    EXPECT_EQ(map->icons[0].owner, other.get());
    EXPECT_EQ(Vehicle::FindNearest({0.0f, 0.0f, 0.0f}), other.get());
    EXPECT_EQ(Vehicle::allVehicles.Items(), std::vector<Vehicle*>{other.get()});
    EXPECT_EQ(world.vehicles, std::vector<Entity*>{});
    EXPECT_EQ(source.userCount, 0);
    EXPECT_EQ(horse->spawnSource, nullptr);
    EXPECT_EQ(rider.ridden, nullptr);
    EXPECT_EQ(horse->driver, nullptr);
    EXPECT_EQ(walker.mountTarget, nullptr);
    EXPECT_EQ(other->fireTarget, nullptr);
    EXPECT_FALSE(other->fireRequest);
    EXPECT_EQ(controller.playerHorse, nullptr);
}

TEST_F(VehicleTest, ALeavingDriverIsForgottenByItsVehicle) {
    auto horse = Make(HorseType);
    CountingRider riderPart;
    {
        ground_fixture::GroundActor driver;
        horse->driver = &driver;
        horse->driverRider = &riderPart;
        horse->fireTarget = &driver;
        // The call names just the leaving actor, and the horse is found from there. The rider part
        // goes too, although it is a separate object, because it belongs to the driver being
        // forgotten. The checks below run after the actor's destruction and compare pointers
        // without following them.
        Vehicle::ForgetReferencesTo(&driver);
    }
    EXPECT_EQ(horse->driver, nullptr);
    EXPECT_EQ(horse->driverRider, nullptr);
    EXPECT_EQ(horse->fireTarget, nullptr);
}

TEST_F(VehicleTest, PlaceAtStandsOnTheGroundAndMovingStartsInTheTopNormalGait) {
    GroundLevel level{ground_fixture::FlatGround(0.0f)};
    auto horse = Make(HorseType, {0.0f, 0.0f, 4.0f});
    horse->PlaceAt({1.0f, 2.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, false);
    // The ground is at 0 and the horse is put one unit above it, so the height 5 that was asked
    // for has no effect here.
    EXPECT_NEAR(horse->GetPosition()->z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(horse->GetPosition()->x, 1.0f);
    EXPECT_FLOAT_EQ(horse->speed, 0.0f);
    EXPECT_EQ(horse->Action(), IdleAction);
    // The current and the target direction both take the new heading, which leaves no unfinished
    // turn from before the placing.
    EXPECT_FLOAT_EQ(horse->direction.y, -1.0f);
    EXPECT_FLOAT_EQ(horse->targetDirection.y, -1.0f);
    // It faces the heading it was given.
    horse->PlaceAt({1.0f, 2.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, false);
    EXPECT_NEAR(horse->facingDir.x, 1.0f, 1e-5f);
    EXPECT_NEAR(horse->facingDir.y, 0.0f, 1e-5f);

    // With the last argument true the horse starts in motion. The expected speed is the gait's
    // share 0.8 of the maximum 12, which is 9.6; the share 1.0 at the end of the gait table is
    // left for a faster gait.
    horse->PlaceAt({1.0f, 2.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, true);
    EXPECT_EQ(horse->gait, Vehicle::TopNormalGait);
    EXPECT_EQ(horse->Action(), 41);
    EXPECT_FLOAT_EQ(horse->speed, 0.8f * 12.0f);

    // Without ground under it, the point itself is raised.
    horse->PlaceAt({50.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, false);
    // The point at x = 50 has no ground below, so the height is 5 + 1 = 6.
    EXPECT_NEAR(horse->GetPosition()->z, 6.0f, 1e-4f);
}

TEST_F(VehicleTest, ATinyMoveStaysButTheCameraFocusFollowsTheTurn) {
    auto horse = Make(HorseType, {1.0f, 1.0f, 0.0f});
    horse->speed = 5.0f;
    horse->turnBlend = 0.5f;
    // A shift of 0.00004 is too small to be taken over, hence the exact comparison below. The
    // focus step still runs, as it belongs to the call and not to the distance moved.
    horse->SetPosition({1.00004f, 1.0f, 0.0f});
    EXPECT_EQ(horse->GetPosition()->x, 1.0f);
    // 10 percent of the way toward -clamp(1.5 * 0.5, -1, 1).
    EXPECT_FLOAT_EQ(horse->focusShift, -0.075f);
    // The second step starts from -0.075 and covers a tenth of the remaining -0.675, which gives
    // -0.1425.
    horse->SetPosition({2.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(horse->GetPosition()->x, 2.0f);
    EXPECT_FLOAT_EQ(horse->focusShift, -0.075f + (-0.75f + 0.075f) * 0.1f);
    // Standing, the focus drifts back to the middle.
    horse->speed = 0.0f;
    const float before = horse->focusShift;
    // The same position again: no move at all, yet the focus goes a tenth of the way back to 0,
    // from -0.1425 to -0.12825.
    horse->SetPosition({2.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(horse->focusShift, before * 0.9f);
}

TEST_F(VehicleTest, SetRotationTurnsTheAxesAndTheCommittedRecord) {
    auto horse = Make(CarType);
    Quat quarter;
    // A quarter turn about z, which takes a facing of (0, -1) to (1, 0).
    QuaternionFromEuler(quarter, 0.0f, 0.0f, 1.5707964f);
    horse->SetRotation(quarter);
    EXPECT_NEAR(horse->facingDir.x, 1.0f, 1e-5f);
    EXPECT_NEAR(horse->facingDir.y, 0.0f, 1e-5f);
    // The committed record must turn along with the live rotation, otherwise the two would
    // disagree about where the car faces.
    EXPECT_FLOAT_EQ(horse->committedMotion.rotation.z, quarter.z);
    EXPECT_FLOAT_EQ(horse->GetRotation()->w, quarter.w);
}

TEST_F(VehicleTest, DamageSmokeFollowsTheHealthLeft) {
    auto horse = Make(HorseType);
    ParticleEffectPool heavy, medium, light;
    VehicleDef& def = *defs.back();
    // The numbers in the field names are the percent of health lost, while DamageSmokeFor takes
    // the share that is left: 90 applies from 0.1 down, 75 from 0.25 and 50 from 0.5. The limits
    // themselves belong to the heavier smoke, so 0.5 already gives light and 0.51 gives none.
    def.damageEmitter90 = &heavy;
    def.damageEmitter75 = &medium;
    def.damageEmitter50 = &light;
    struct Case {
        float ratio;
        const ParticleEffectPool* smoke;
    };
    for (const Case& c :
         {Case{1.0f, nullptr}, Case{0.51f, nullptr}, Case{0.5f, &light}, Case{0.26f, &light},
          Case{0.25f, &medium}, Case{0.11f, &medium}, Case{0.1f, &heavy}, Case{0.0f, &heavy}})
        EXPECT_EQ(Vehicle::DamageSmokeFor(def, c.ratio), c.smoke) << c.ratio;
    // A missing template shows nothing at its share.
    def.damageEmitter75 = nullptr;
    // A share of 0.2 falls to the medium smoke. With that one missing the answer is nullptr, not
    // the light smoke of the step before.
    EXPECT_EQ(Vehicle::DamageSmokeFor(def, 0.2f), nullptr);
    def.damageEmitter75 = &medium;

    horse->SetPosition({3.0f, 4.0f, 0.0f});
    // 40 of 100 health is a share of 0.4, so the light smoke is due; 20 further down gives 0.2 and
    // the medium one, and 90 gives none.
    horse->health = 40.0f;
    horse->UpdateDamageSmoke();
    ASSERT_TRUE(horse->damageSmoke);
    EXPECT_EQ(horse->damageSmokeTemplate, &light);
    EXPECT_EQ(horse->damageSmoke->active, 1);
    // Without a "Ride_Dummy" the smoke stands at the vehicle.
    EXPECT_FLOAT_EQ(horse->damageSmoke->GetPosition().x, 3.0f);
    // A second update at the same health must keep the running effect. Creating a new one each
    // time would restart the smoke with every update.
    const ParticleEffect* first = horse->damageSmoke.get();
    horse->UpdateDamageSmoke();
    EXPECT_EQ(horse->damageSmoke.get(), first);

    horse->health = 20.0f;
    horse->UpdateDamageSmoke();
    EXPECT_EQ(horse->damageSmokeTemplate, &medium);
    // The light smoke went back to its pool, stopped.
    EXPECT_TRUE(light.GetLiveEffects().empty());
    EXPECT_EQ(light.GetRecycledEffects().size(), 1u);
    EXPECT_EQ(light.GetRecycledEffects()[0]->active, 0);

    // Hiding stops the effect but the vehicle keeps it, so showing the vehicle again can start the
    // same one.
    horse->SetHidden(true);
    EXPECT_EQ(horse->damageSmoke->active, 0);
    horse->SetHidden(false);
    EXPECT_EQ(horse->damageSmoke->active, 1);

    // Health that has risen above the limit gives the effect back to its pool. The pools are
    // declared after the horse and so destroyed before it; from here on the horse holds no effect
    // of theirs.
    horse->health = 90.0f;
    horse->UpdateDamageSmoke();
    EXPECT_FALSE(horse->damageSmoke);
    EXPECT_EQ(horse->damageSmokeTemplate, nullptr);
    EXPECT_TRUE(medium.GetLiveEffects().empty());
}

TEST_F(VehicleTest, ThePlayerCannotHurtTheHorseHeRides) {
    auto horse = Make(HorseType);
    ground_fixture::GroundActor player(Actor::Kind::Player);
    ground_fixture::GroundActor npc(Actor::Kind::Npc);
    // The hit is ignored for the pair of player as attacker and player as driver. The two later
    // hits change one half of it each: first another attacker, then no driver, and both cost
    // health.
    horse->driver = &player;
    Damage hit;
    Arm(hit, 30.0f);
    horse->OnDamage(&player, hit, nullptr);
    EXPECT_FLOAT_EQ(horse->health, 100.0f);
    // Armed anew before each hit, so that the amount is 30 whatever the previous call left in the
    // object.
    Arm(hit, 30.0f);
    horse->OnDamage(&npc, hit, nullptr);
    EXPECT_LT(horse->health, 100.0f);
    // Without him on it, the player's hit counts.
    const float before = horse->health;
    horse->driver = nullptr;
    Arm(hit, 30.0f);
    horse->OnDamage(&player, hit, nullptr);
    EXPECT_LT(horse->health, before);
}

// A vehicle's hit parts place the hits; they do not weigh them: a hit on a part of factor 3 takes
// what a hit on the plain body takes, and makes no headshot.
TEST_F(VehicleTest, AHitOnAPartOfAVehicleTakesThePlainAmount) {
    ground_fixture::GroundActor npc(Actor::Kind::Npc);
    auto plain = Make(HorseType);
    Damage hit;
    Arm(hit, 30.0f);
    plain->OnDamage(&npc, hit, nullptr);
    // A second, fresh horse makes the two hits comparable, as both start from full health. The
    // test compares the results with each other and so does not depend on how much of the 30 gets
    // through.
    auto parted = Make(HorseType);
    HitPart head;
    head.damageFactor = 3.0f;
    parted->parts.push_back(head);
    // An index into parts: the hit counts as one on the head added above.
    parted->lastHitPart = 0;
    Arm(hit, 30.0f);
    parted->OnDamage(&npc, hit, nullptr);
    EXPECT_LT(plain->health, 100.0f);
    EXPECT_FLOAT_EQ(parted->health, plain->health);
}

// The leap slows evenly from the horse's speed to zero, so it covers half of speed times time. The
// time varies between 1000 and 1999 ms, so at speed 5 the distance is 2.5 to just under 5 and the
// action 57 or 58; at speed 12 it is 6 to just under 12, giving 58 or 59. The expected action is
// therefore worked out from the time the horse actually got.
TEST_F(VehicleTest, AKilledHorseSlidesByItsSpeed) {
    struct Case {
        float speed;
    };
    for (const Case& c : {Case{0.0f}, Case{5.0f}, Case{12.0f}}) {
        auto horse = Make(HorseType);
        CountingRider rider;
        horse->driverRider = &rider;
        horse->speed = c.speed;
        // A gait other than 0, so that the reset checked at the end can be seen.
        horse->gait = 3;
        ground_fixture::GroundActor npc;
        Damage hit;
        Arm(hit, 1000.0f);
        horse->OnDamage(&npc, hit, nullptr);
        EXPECT_TRUE(horse->IsDying()) << c.speed;
        const float seconds = float(horse->leapTimeMs) * 0.001f;
        EXPECT_GE(horse->leapTimeMs, 1000);
        EXPECT_LT(horse->leapTimeMs, 2000);
        // The distance the leap covers: half the start speed times its time.
        const float distance = 0.5f * horse->leapHorizontalSpeed * seconds;
        EXPECT_NEAR(distance, c.speed * 0.0005f * float(horse->leapTimeMs), 1e-3f);
        EXPECT_EQ(horse->Action(), distance > 10.0f ? 59 : distance > 3.0f ? 58 : 57) << c.speed;
        if (c.speed == 0.0f) {
            EXPECT_EQ(horse->leapHorizontalSpeed, 0.0f);
        }
        EXPECT_EQ(rider.dismounts, 1);
        EXPECT_EQ(horse->gait, 0);
        EXPECT_EQ(horse->speed, 0.0f);
    }
}

TEST_F(VehicleTest, OtherVehiclesEnterTheirDeathState) {
    auto car = Make(CarType);
    // At this speed a horse would slide. The car goes into its state named Death instead and its
    // leap time stays 0.
    car->speed = 10.0f;
    Damage hit;
    Arm(hit, 1000.0f);
    ground_fixture::GroundActor npc;
    car->OnDamage(&npc, hit, nullptr);
    EXPECT_TRUE(car->IsDying());
    EXPECT_EQ(car->currentState,
              car->GetStateDef(machine.Machine()->FindState(PooledString("Death"))));
    EXPECT_EQ(car->leapTimeMs, 0);
    // A dead vehicle takes no more hits.
    Arm(hit, 10.0f);
    const float before = car->health;
    car->OnDamage(&npc, hit, nullptr);
    EXPECT_EQ(car->health, before);
}

TEST_F(VehicleTest, AnEmptySpeedRangeGivesNoShareAndNoNaN) {
    auto car = Make(CarType);
    // The lower limit is read from the definition, the upper one from the vehicle. With both at 0
    // the share would be 0 / 0, a NaN that could travel on into the direction interpolation during
    // Update.
    defs.back()->minSpeed = 0.0f;
    car->maxSpeed = 0.0f;
    car->speed = 0.0f;
    EXPECT_EQ(car->SpeedRangeShare(), 0.0f);
    car->Update(40);
    EXPECT_TRUE(std::isfinite(car->directionInterpolation));
    EXPECT_FLOAT_EQ(car->directionInterpolation, 0.2f);
    car->maxSpeed = 12.0f;
    // With the lower limit still 0, the share is simply 7 / 12.
    car->speed = 7.0f;
    EXPECT_FLOAT_EQ(car->SpeedRangeShare(), 7.0f / 12.0f);
}

TEST_F(VehicleTest, TheFastCameraTakesOverAtThreeQuartersOfTheSpeedRange) {
    CameraNode node;
    CameraManager cameras(&node);
    Minimap map;
    Camera slow, fast;
    auto horse = Make(HorseType);
    horse->camera = &slow;
    horse->fastCamera = &fast;
    // The range runs from 2 to 12. This speed is 9.4, a share of 0.74, and nothing is switched: no
    // camera is handed over and no zoom is asked for.
    horse->speed = 2.0f + 0.74f * 10.0f;
    horse->SelectCamera();
    EXPECT_EQ(cameras.GetControllerCount(), 0u);
    EXPECT_FALSE(map.zoomRequest);

    // 9.5 is a share of exactly 0.75, so the limit itself already brings in the fast camera, aimed
    // at this horse, and the map zoom along with it.
    horse->speed = 2.0f + 0.75f * 10.0f;
    horse->SelectCamera();
    EXPECT_TRUE(horse->fastCameraActive);
    EXPECT_EQ(cameras.GetActiveCamera(), &fast.settings);
    EXPECT_EQ(fast.settings.target1, horse.get());
    EXPECT_TRUE(map.zoomRequest);

    horse->speed = 2.0f;
    horse->SelectCamera();
    EXPECT_FALSE(horse->fastCameraActive);
    EXPECT_EQ(cameras.GetActiveCamera(), &slow.settings);
}

TEST_F(VehicleTest, StopsAndLoadsResetTheDrive) {
    auto horse = Make(HorseType);
    horse->PlaceAt({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, true);
    horse->throttle = 0.5f;
    horse->reverseEngaged = true;
    horse->Stop();
    EXPECT_EQ(horse->speed, 0.0f);
    EXPECT_EQ(horse->gait, 0);
    EXPECT_FALSE(horse->reverseEngaged);
    EXPECT_EQ(horse->Action(), IdleAction);

    MemoryStream out;
    // Saved while standing, then set moving again, so that the load has a running drive to reset.
    horse->Save(out);
    horse->PlaceAt({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, true);
    horse->accelerateRequest = true;
    // The buffer belongs to out, which stays in scope until the load is done.
    const ByteBuffer& bytes = out.GetBuffer();
    MemoryStream in(bytes.Data(), uint32_t(bytes.Size()), PooledString());
    in.Open();
    ASSERT_TRUE(horse->Load(in));
    EXPECT_EQ(horse->speed, 0.0f);
    EXPECT_EQ(horse->gait, 0);
    EXPECT_FALSE(horse->accelerateRequest);
    // A loaded horse comes back with the brake requested and the accelerator released.
    EXPECT_TRUE(horse->brakeRequest);
    EXPECT_EQ(horse->Action(), IdleAction);
}

TEST_F(VehicleTest, GettingOffReleasesTheDriver) {
    auto horse = Make(HorseType);
    ground_fixture::GroundActor driver;
    CountingRider rider;
    horse->driver = &driver;
    horse->driverRider = &rider;
    horse->boostActive = true;
    horse->throttle = 1.0f;
    horse->OnDismounted();
    EXPECT_EQ(horse->driver, nullptr);
    EXPECT_EQ(horse->driverRider, nullptr);
    EXPECT_FALSE(horse->boostActive);
    EXPECT_EQ(horse->throttle, 0.0f);
    // Nobody drives it: it is no auto-aim target.
    EXPECT_FALSE(horse->IsAutoAimTarget());
    // The driver pointer alone makes it a target again; driverRider is still empty here.
    horse->driver = &driver;
    EXPECT_TRUE(horse->IsAutoAimTarget());
}

TEST_F(VehicleTest, LoadingSetsTheDriveFieldsByType) {
    auto horse = Make(HorseType);
    EXPECT_EQ(horse->GetMoveMode(), 8);
    // Shares of the maximum speed, indexed by gait, with 0 for standing. The car below has no such
    // table.
    EXPECT_EQ(horse->gaitTable, (std::vector<float>{0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 1.0f}));
    EXPECT_EQ(horse->stamina, 3000);
    EXPECT_FLOAT_EQ(horse->maxSpeed, 12.0f);
    EXPECT_FLOAT_EQ(horse->directionInterpolation, 0.2f);
    EXPECT_STREQ(horse->GetTypeName()->c_str(), "vehicle");
    EXPECT_NE(horse->turnController, nullptr) << "a horse blends its turns";
    auto car = Make(CarType);
    EXPECT_EQ(car->GetMoveMode(), 4);
    EXPECT_TRUE(car->gaitTable.empty());
    EXPECT_EQ(car->turnController, nullptr);
}

// Vehicles probe from one unit above their point, a tall one of type 0 from above its middle,
// and their models blend animation switches.
TEST_F(VehicleTest, ProbesStartAUnitUpAndATallCarsAboveItsMiddle) {
    auto horse = Make(HorseType);
    EXPECT_FLOAT_EQ(horse->stepOffset.z, 1.0f);
    EXPECT_FLOAT_EQ(horse->stepOffset.x, 0.0f);
    auto car = Make(CarType);
    ASSERT_NE(car->capsuleBody, nullptr);
    ASSERT_LE(car->capsuleBody->halfExtents.z, 1.0f);
    EXPECT_FLOAT_EQ(car->stepOffset.z, 1.0f) << "a low body leaves the unit";

    defs.push_back(MakeDefinition(CarType));
    TestVehicle tall(defs.back().get(), machine);
    // The bounds must be raised before the properties are loaded, because the body whose half
    // height is read below comes from that load.
    tall.model.boundsMax.z = 8.0f;
    // Switched off first, so that the 1 found afterwards must come from the load.
    tall.model.fadeEnabled = 0;
    tall.LoadProperties(tall.givenDef);
    EXPECT_EQ(tall.model.fadeEnabled, 1) << "the model's animation switches blend";
    ASSERT_NE(tall.capsuleBody, nullptr);
    const float half = tall.capsuleBody->halfExtents.z;
    // Makes sure the body is tall enough for the raise to apply; at a half height of 1 or less the
    // offset stays at 1, as with the car above.
    ASSERT_GT(half, 1.0f);
    EXPECT_FLOAT_EQ(tall.stepOffset.z, 1.0f + half);

    // Only type 0 is raised.
    defs.push_back(MakeDefinition(HorseType));
    TestVehicle tallHorse(defs.back().get(), machine);
    tallHorse.model.boundsMax.z = 8.0f;
    tallHorse.LoadFromDefinition();
    EXPECT_FLOAT_EQ(tallHorse.stepOffset.z, 1.0f);
}

TEST_F(VehicleTest, SpawnedVehiclesStandOnTheGroundInTheWorldsList) {
    World world;
    GroundLevel level{ground_fixture::FlatGround(0.5f)};
    defs.push_back(MakeDefinition(HorseType));
    TestVehicle placed(defs.back().get(), machine);
    placed.SpawnAt(defs.back().get(), {2.0f, 3.0f, 6.0f});
    EXPECT_TRUE(placed.spawnedAtRunTime);
    // rfind with start 0 can match just at the beginning, so this tests for the prefix; the rest
    // of the name differs between vehicles.
    EXPECT_EQ(std::string(placed.GetName()->c_str()).rfind("SPAWNEDVEHICLE_ID_", 0), 0u);
    // Spawning puts the vehicle on the ground height 0.5 itself, without the extra unit that
    // PlaceAt adds.
    EXPECT_NEAR(placed.GetPosition()->z, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(placed.committedMotion.position.x, 2.0f);
    EXPECT_EQ(placed.vehicleDef, defs.back().get());

    TestVehicle loose(defs.back().get(), machine, {9.0f, 0.0f, 4.0f});
    // Spawning from a definition alone does no placing: the height stays 4 although there is
    // ground, and the vehicle is not marked as spawned at run time. It still gets its own name and
    // a place in the world's list.
    loose.SpawnFromDef(defs.back().get());
    EXPECT_FALSE(loose.spawnedAtRunTime);
    EXPECT_NE(*loose.GetName(), *placed.GetName());
    EXPECT_FLOAT_EQ(loose.GetPosition()->z, 4.0f);
    EXPECT_EQ(world.vehicles, (std::vector<Entity*>{&placed, &loose}));
    placed.Despawn();
    loose.Despawn();
}

TEST_F(VehicleTest, KillingHisOwnCalledHorseGivesThePlayerTheAchievement) {
    AchievementManager achievements;
    ground_fixture::GroundActor player(Actor::Kind::Player);
    PlayerController controller;
    auto stranger = Make(HorseType);
    auto own = Make(HorseType);
    controller.playerHorse = own.get();
    Damage hit;
    Arm(hit, 1000.0f);
    // The stranger has to die first, since an achievement once unlocked would hide whether this
    // kill gave it too. Both horses are without a driver, so the player's hits count.
    stranger->OnDamage(&player, hit, nullptr);
    EXPECT_TRUE(stranger->IsDying());
    EXPECT_FALSE(achievements.IsUnlocked(16));
    Arm(hit, 1000.0f);
    own->OnDamage(&player, hit, nullptr);
    EXPECT_TRUE(achievements.IsUnlocked(16));
}

TEST_F(VehicleTest, APendingShotWithoutAWeaponIsDropped) {
    auto car = Make(CarType);
    ground_fixture::GroundActor target;
    car->fireRequest = true;
    car->fireTarget = &target;
    // The target is valid, so the missing weapon is what ends the request; it is cleared in this
    // one update and does not wait for a weapon to turn up.
    car->Update(40);
    EXPECT_FALSE(car->fireRequest);
}

TEST_F(VehicleTest, AFarDeadVehicleIsHiddenAndDrawingEndsThePushHold) {
    auto car = Make(CarType);
    // The level of detail and the culled state stay the same for both draws. A living car remains
    // visible under them, and just the death stage makes the second draw hide it.
    car->model.lod = 4;
    car->model.cullState = Renderable::Culled;
    car->pushSuppressed = true;
    car->Draw();
    EXPECT_FALSE(car->pushSuppressed);
    EXPECT_TRUE(car->model.visible);
    car->SetDeathStage(1);
    // Set again before each draw, because the draw before has cleared it.
    car->pushSuppressed = true;
    car->Draw();
    EXPECT_FALSE(car->model.visible);
    EXPECT_FALSE(car->pushSuppressed);
    // Hidden, nothing is drawn but the hold still ends.
    car->SetHidden(true);
    car->pushSuppressed = true;
    car->Draw();
    EXPECT_FALSE(car->pushSuppressed);
}

TEST_F(VehicleTest, AMountedDriverTakesTheDriveStateMatchingTheVehicles) {
    auto horse = Make(HorseType);
    ground_fixture::GroundActor driver;
    // Driver and horse run on the same state machine, so a label of the horse's state can be found
    // among the driver's states as well.
    driver.InitStateMachine(machine.Machine());
    driver.PlayAction(IdleAction);
    horse->driver = &driver;
    // Idle is no drive state: the driver has none to match.
    horse->OnDriverMounted();
    EXPECT_EQ(driver.currentState->stateLabel, IdleAction);
    // 70 is a drive action, so mounting now moves the driver from idle into the state with the
    // same label.
    horse->PlayAction(70);
    horse->OnDriverMounted();
    EXPECT_EQ(driver.currentState->stateLabel, 70);
}
