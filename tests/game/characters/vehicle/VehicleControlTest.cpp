// The vehicle's control step on written state machines (timed transitions that take the offered
// events, or none) and, for the horse's obstacle probe, on written collision meshes.
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/collision/CollisionMath.h"
#include "tests/game/characters/ActorGroundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ground_fixture;

constexpr int32_t StepMs = 40;
constexpr int32_t HorseType = 5;

// A rider part that only has to exist: the minimum speed of a driven vehicle applies while one
// is set.
struct SeatRider : Rider {
    void Mount(Vehicle*) override {}
    void Dismount() override {}
};

// The events the control step offers; "Ride" takes each of them, "Deaf" none.
const std::vector<int32_t> OfferedEvents = {12, 13, 14, 15, 16, 17, 18, 19, 20,
                                            21, 22, 29, 30, 31, 32, 33, 34};

W::State TakingState(const std::string& name, std::vector<std::pair<std::string, int32_t>> params) {
    std::vector<W::Transition> transitions;
    std::vector<W::Track> tracks;
    int n = 0;
    for (int32_t event : OfferedEvents) {
        auto [t, track] = TimedOn(event, name.c_str(), n++);
        transitions.push_back(t);
        tracks.push_back(track);
    }
    return GroundState(name, std::move(params), transitions, tracks);
}

OneMachine MakeMachine() {
    return OneMachine("vehicle",
                      {TakingState("Ride", {{"StateType", 2}, {"driveActionList", 40}}),
                       GroundState("Deaf", {{"StateType", 2}, {"driveActionList", 40}}),
                       TakingState("Turn", {{"StateType", 2}, {"driveActionList", 6}}),
                       TakingState("GallopStart", {{"StateType", 2}, {"driveActionList", 38}}),
                       TakingState("Fall", {{"StateType", 4}, {"uncontrolledTypeList", 0}})});
}

class TestVehicle : public Vehicle {
public:
    TestVehicle() : recorder(this) {
        EnsureTransform();
        SyncSceneNode(0); // the axes of the identity rotation
    }
    RecordingController recorder;
};

class VehicleControlTest : public ::testing::Test {
protected:
    VehicleControlTest() {
        // Gaits at 1, 2, 3, 6, 7 and (boost) 11 units per second.
        def.vehicleType = HorseType;
        def.minSpeed = 1.0f;
        def.maxSpeed = 11.0f;
        def.acceleration = 2.0f;
        def.friction = 0.5f;
        def.brake = 3.0f;
        def.flapAcceleration = 2.0f;
        def.staminaTime = 1000;
        def.staminaRestoreRate = VehicleDef::StaminaRestoreRate(1000, 2000);
        Use(def);
        vehicle.gaitTable = {0.0f, 0.1f, 0.2f, 0.5f, 0.6f, 1.0f};
        machine.Start(vehicle, "Ride");
    }

    void Use(const VehicleDef& d) {
        vehicle.definition = vehicle.vehicleDef = &d;
        vehicle.maxSpeed = d.maxSpeed;
        vehicle.acceleration = d.acceleration;
    }
    void Enter(const char* state) { vehicle.SetStateByLabel(PooledString(state)); }
    std::vector<int32_t>& Events() { return vehicle.recorder.events; }

    // One step of the vehicle's own update around the control step: the one-step requests end.
    void EndStep() {
        vehicle.previousBrakeRequest = vehicle.brakeRequest;
        vehicle.brakeRequest = vehicle.accelerateRequest = vehicle.headingPulled = false;
        vehicle.avoidedObstacle = false;
        vehicle.throttle = 0.0f;
        vehicle.UpdateStamina(StepMs);
        vehicle.boostRequested = false;
    }
    void HorseStep() {
        vehicle.UpdateHorseControl(StepMs);
        EndStep();
    }
    void DriveStep(bool brake, bool accelerate = false) {
        vehicle.brakeRequest = brake;
        vehicle.accelerateRequest = accelerate;
        vehicle.UpdateDriveControl(StepMs);
        EndStep();
    }

    VehicleDef def;
    OneMachine machine = MakeMachine();
    TestVehicle vehicle;
};

TEST_F(VehicleControlTest, SetGaitAsksForTheFirstGaitFastEnoughAndClampsToTheTopGait) {
    struct Case {
        float speed;
        bool boost;
        int32_t stamina;
        float requestedSpeed;
        int32_t requestedGait;
    };
    const Case cases[] = {
        {20.0f, false, 1000, 7.0f, 4}, // above every normal gait: the top normal gait
        {20.0f, true, 1000, 11.0f, 5}, // boosting with stamina left: the top speed and gait 5
        {5.0f, true, 1000, 11.0f, 5},  // a boost asks for the top speed whatever the request
        {20.0f, true, 0, 7.0f, 4},     // boost without stamina is no boost
        {0.0f, true, 1000, 0.0f, 0},   // no request never boosts
        {2.5f, false, 1000, 2.5f, 2},  {6.0f, false, 1000, 6.0f, 3}, {0.5f, false, 1000, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " boost " << c.boost << " " << c.stamina);
        vehicle.requestedSpeed = 0.0f;
        vehicle.boostActive = c.boost;
        vehicle.stamina = c.stamina;
        vehicle.SetGait(c.speed);
        EXPECT_FLOAT_EQ(vehicle.requestedSpeed, c.requestedSpeed);
        EXPECT_EQ(vehicle.requestedGait, c.requestedGait);
    }
}

TEST_F(VehicleControlTest, SetGaitBelowTheCurrentGaitRaisesASlowHorseToItsGaitOnce) {
    vehicle.gait = 3;
    vehicle.speed = 5.0f; // below G(3) = 6
    vehicle.SetGait(2.0f);
    EXPECT_EQ(vehicle.requestedGait, 1);
    EXPECT_FLOAT_EQ(vehicle.speed, 6.0f);
    // The same request again changes nothing.
    vehicle.speed = 5.0f;
    vehicle.SetGait(2.0f);
    EXPECT_FLOAT_EQ(vehicle.speed, 5.0f);
    // A request at or above the speed leaves the speed alone.
    vehicle.SetGait(5.5f);
    EXPECT_FLOAT_EQ(vehicle.speed, 5.0f);
}

TEST_F(VehicleControlTest, ThrottleAimsAtAGaitAndEachTakenShiftUpClimbsOne) {
    struct Case {
        float throttle;
        bool boost;
        const char* state;
        int32_t gait;
    };
    const Case cases[] = {
        {1.0f, false, "Ride", 4}, // int(3 x 1.0) + 1
        {0.2f, false, "Ride", 1}, // int(0.6) + 1
        {0.5f, false, "Ride", 2}, {0.7f, false, "Ride", 3},
        {1.0f, true, "Ride", 5},  // boost aims at the boost gait
        {1.0f, false, "Deaf", 0}, // a state that does not take event 29 keeps the gait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.throttle << " " << c.state);
        Enter(c.state);
        vehicle.gait = 0;
        vehicle.stamina = 1000;
        for (int i = 0; i < 12; ++i) {
            const int32_t before = vehicle.gait;
            vehicle.throttle = c.throttle;
            vehicle.boostActive = c.boost;
            vehicle.staminaRestoreDelayMs = 1000;
            HorseStep();
            EXPECT_LE(vehicle.gait - before, 1);
        }
        EXPECT_EQ(vehicle.gait, c.gait);
    }
}

TEST_F(VehicleControlTest, BoostRequestedIsFullThrottle) {
    vehicle.boostRequested = true;
    vehicle.UpdateHorseControl(StepMs);
    EXPECT_FLOAT_EQ(vehicle.throttle, 1.0f);
    EXPECT_TRUE(vehicle.accelerateRequest);
    EXPECT_EQ(vehicle.gait, 1);
}

TEST_F(VehicleControlTest, BrakingDropsOneGaitPerTakenEvent14OnlyNearTheGaitsSpeed) {
    // Without friction and brake the speed stays where it is put.
    def.friction = def.brake = 0.0f;
    struct Case {
        float speed;
        const char* state;
        int32_t gait;
    };
    const Case cases[] = {
        {6.0f, "Ride", 2}, {6.29f, "Ride", 2}, {6.31f, "Ride", 3}, {6.0f, "Deaf", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.state);
        Enter(c.state);
        vehicle.gait = 3;
        vehicle.speed = c.speed;
        vehicle.brakeRequest = true;
        HorseStep();
        EXPECT_EQ(vehicle.gait, c.gait);
        EXPECT_TRUE(vehicle.brakingDown);
    }
}

TEST_F(VehicleControlTest, HeldBrakeStepsAHorseDownThroughEveryGaitToAStand) {
    Enter("Ride");
    vehicle.gait = 3;
    vehicle.speed = 6.8f;
    int32_t drops = 0;
    for (int i = 0; i < 200 && vehicle.gait > 0; ++i) {
        const int32_t before = vehicle.gait;
        Events().clear();
        vehicle.brakeRequest = true;
        vehicle.UpdateHorseControl(StepMs);
        if (vehicle.gait != before) {
            ++drops;
            EXPECT_EQ(vehicle.gait, before - 1);
            EXPECT_LE(vehicle.speed, vehicle.GaitSpeed(before) + 0.3f);
            EXPECT_EQ(Events().back(), 14);
        }
        EndStep();
    }
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(vehicle.gait, 0);
    EXPECT_GE(vehicle.speed, 1.0f); // never below the slowest gait's speed
}

TEST_F(VehicleControlTest, AnExplicitRequestAboveTheGaitShiftsUpAndAtTheGaitTakesItsSpeed) {
    // As an AI driver asks: a speed, at full throttle.
    auto drive = [this](int steps) {
        for (int i = 0; i < steps; ++i) {
            vehicle.throttle = 1.0f;
            HorseStep();
        }
    };
    vehicle.SetGait(3.0f);
    drive(5);
    EXPECT_EQ(vehicle.gait, 2);
    EXPECT_FLOAT_EQ(vehicle.speed, 3.0f);
    // A lower request brakes down to its gait and takes its speed.
    vehicle.SetGait(1.5f);
    drive(10);
    EXPECT_EQ(vehicle.gait, 1);
    EXPECT_FLOAT_EQ(vehicle.speed, 1.5f);
}

TEST_F(VehicleControlTest, AHorseLeavesTheBoostGaitWhenItsBoostEnds) {
    struct Case {
        const char* name;
        float request; // 0: the throttle's goal
        bool boost;
        int32_t event;
    };
    const Case cases[] = {
        {"throttle, boost over", 0.0f, false, 30},   // drops out without waiting
        {"request, boost over", 20.0f, false, 30},   // asks for gait 4: drops out
        {"request below, boosting", 5.0f, true, 14}, // brakes down through the gaits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        vehicle.boostActive = false;
        vehicle.requestedSpeed = 0.0f;
        if (c.request > 0.0f) vehicle.SetGait(c.request);
        vehicle.gait = 5;
        vehicle.speed = 11.0f;
        vehicle.stamina = 1000;
        vehicle.boostActive = c.boost;
        vehicle.downshiftHoldMs = 1000; // a drop-out does not wait for the hold
        vehicle.throttle = 1.0f;
        vehicle.UpdateHorseControl(StepMs);
        EXPECT_EQ(vehicle.gait, 4);
        ASSERT_FALSE(Events().empty());
        EXPECT_EQ(Events().back(), c.event);
        EXPECT_GE(vehicle.speed, 7.0f); // not below the gait it drops to
        EndStep();
    }
}

TEST_F(VehicleControlTest, AnIdleHorseTurnsOnTheSpotTowardTheAskedSide) {
    struct Case {
        Vec3 heading;
        bool pulled;
        bool aiTurn;
        int32_t event; // -1: none
    };
    const Vec3 side = vehicle.sideDir;
    const Vec3 ahead = vehicle.facingDir;
    const Case cases[] = {
        {side, true, false, 31},
        {collision::Scale(side, -1.0f), true, false, 32},
        {collision::Scale(ahead, -1.0f), false, true, 32}, // behind: the AI's turn request
        {ahead, true, false, -1},                          // lined up: no turn
        {side, false, false, -1},                          // nobody asks for a turn
    };
    Enter("Deaf");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading.x << "," << c.heading.y);
        Events().clear();
        vehicle.direction = c.heading;
        vehicle.headingPulled = c.pulled;
        vehicle.turnInPlaceRequest = c.aiTurn;
        HorseStep();
        bool turned31 = false, turned32 = false;
        for (int32_t e : Events()) {
            turned31 |= e == 31;
            turned32 |= e == 32;
        }
        EXPECT_EQ(turned31, c.event == 31);
        EXPECT_EQ(turned32, c.event == 32);
        EXPECT_FALSE(vehicle.turnInPlaceRequest);
    }
}

TEST_F(VehicleControlTest, ATurnOnTheSpotEndsWhenLinedUpOrWhenNobodyRides) {
    ground_fixture::GroundActor rider(Actor::Kind::Npc);
    Enter("Turn");
    vehicle.driver = &rider;
    vehicle.direction = vehicle.sideDir;
    HorseStep();
    EXPECT_FALSE(vehicle.recorder.Sent(33));
    Enter("Turn");
    vehicle.direction = vehicle.facingDir;
    HorseStep();
    EXPECT_TRUE(vehicle.recorder.Sent(33));
    Events().clear();
    Enter("Turn");
    vehicle.driver = nullptr;
    vehicle.direction = vehicle.sideDir;
    HorseStep();
    EXPECT_TRUE(vehicle.recorder.Sent(33));
}

TEST_F(VehicleControlTest, AirborneAndGallopStartStatesSkipTheGaitLogic) {
    for (const char* state : {"Fall", "GallopStart"}) {
        SCOPED_TRACE(state);
        Enter(state);
        Events().clear();
        vehicle.gait = 2;
        vehicle.throttle = 1.0f;
        vehicle.UpdateHorseControl(StepMs);
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(vehicle.gait, 2);
        EXPECT_FALSE(vehicle.accelerateRequest);
    }
}

TEST_F(VehicleControlTest, BoostEndsWhenStaminaRunsOutAndStaminaRefillsAfterTheDelay) {
    struct Case {
        bool boost;
        int32_t gait;
        int32_t stamina;
        int32_t delayMs;
        bool boostRequested;
        int32_t staminaAfter;
        bool boostAfter;
        int32_t delayAfter;
    };
    const Case cases[] = {
        {true, 4, 40, 500, false, 0, false, 460},  // exactly 0 ends the boost
        {true, 4, 30, 500, false, 0, false, 460},  // never below 0
        {true, 4, 100, 500, true, 60, true, 500},  // boosting holds the delay
        {true, 5, 100, 500, true, 60, false, 500}, // at the boost gait the flag must be renewed
        {false, 0, 0, 0, false, 20, false, 0},     // refills 1000 / 2000 per ms
        {false, 0, 990, 0, false, 1000, false, 0}, // up to the full stamina
        {false, 0, 0, 30, false, 0, false, 0},     // the delay runs out first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamina << " boost " << c.boost << " gait " << c.gait);
        vehicle.boostActive = c.boost;
        vehicle.gait = c.gait;
        vehicle.stamina = c.stamina;
        vehicle.staminaRestoreDelayMs = c.delayMs;
        vehicle.boostRequested = c.boostRequested;
        vehicle.UpdateStamina(StepMs);
        EXPECT_EQ(vehicle.stamina, c.staminaAfter);
        EXPECT_EQ(vehicle.boostActive, c.boostAfter);
        EXPECT_EQ(vehicle.staminaRestoreDelayMs, c.delayAfter);
    }
}

TEST_F(VehicleControlTest, ARestoreTimeNotAboveZeroRefillsAtOnce) {
    for (int32_t restore : {0, -100}) {
        SCOPED_TRACE(restore);
        def.staminaRestoreRate = VehicleDef::StaminaRestoreRate(def.staminaTime, restore);
        vehicle.stamina = 0;
        vehicle.staminaRestoreDelayMs = 0;
        vehicle.UpdateStamina(StepMs);
        EXPECT_EQ(vehicle.stamina, 1000);
    }
}

TEST_F(VehicleControlTest, StaminaRatioIsZeroWithoutStaminaTime) {
    vehicle.stamina = 500;
    EXPECT_FLOAT_EQ(vehicle.GetStaminaRatio(), 0.5f);
    def.staminaTime = 0;
    EXPECT_FLOAT_EQ(vehicle.GetStaminaRatio(), 0.0f);
    vehicle.vehicleDef = nullptr;
    EXPECT_FLOAT_EQ(vehicle.GetStaminaRatio(), 0.0f);
    vehicle.UpdateStamina(StepMs); // no definition: nothing to refill
    EXPECT_EQ(vehicle.stamina, 500);
}

class DrivenControlTest : public VehicleControlTest {
protected:
    DrivenControlTest() {
        def.vehicleType = 0;
        def.minSpeed = 0.0f;
        def.maxSpeed = 10.0f;
        Use(def);
        vehicle.gaitTable.clear();
    }
};

TEST_F(DrivenControlTest, EachStepKindHasItsRatesAndEvents) {
    struct Case {
        const char* name;
        bool brake;
        bool accelerate;
        float speed;
        float reverseSpeed;
        float speedAfter;
        float reverseAfter;
        std::vector<int32_t> events;
    };
    // Friction 0.5, brake 3, acceleration 2, 40 ms steps.
    const Case cases[] = {
        {"accelerate", false, true, 5.0f, 1.0f, 5.06f, 0.98f, {15, 12}},
        {"coast", false, false, 5.0f, 1.0f, 4.98f, 0.98f, {15, 13}},
        {"brake", true, false, 5.0f, 1.0f, 4.86f, 0.86f, {14, 13}},
        {"brake to rest", true, false, 0.1f, 0.1f, 0.0f, 0.0f, {14, 13}},
        {"top speed", false, true, 10.0f, 0.0f, 10.0f, 0.0f, {15, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        vehicle.speed = c.speed;
        vehicle.reverseSpeed = c.reverseSpeed;
        vehicle.previousBrakeRequest = c.brake; // a held brake never reverses
        DriveStep(c.brake, c.accelerate);
        EXPECT_NEAR(vehicle.speed, c.speedAfter, 1e-5f);
        EXPECT_NEAR(vehicle.reverseSpeed, c.reverseAfter, 1e-5f);
        EXPECT_EQ(Events(), c.events);
    }
}

TEST_F(DrivenControlTest, ReverseTakesAFreshPressAtRestAndEndsWithTheBrake) {
    vehicle.speed = 0.3f;
    // Braked down to rest with the brake held: it keeps braking.
    for (int i = 0; i < 10; ++i) DriveStep(true);
    EXPECT_FLOAT_EQ(vehicle.speed, 0.0f);
    EXPECT_FALSE(vehicle.reverseEngaged);
    EXPECT_FLOAT_EQ(vehicle.reverseSpeed, 0.0f);
    // Released, then pressed again at rest: it reverses while the brake is held.
    DriveStep(false);
    DriveStep(true);
    EXPECT_TRUE(vehicle.reverseEngaged);
    float last = vehicle.reverseSpeed;
    EXPECT_NEAR(last, 0.06f, 1e-6f);
    for (int i = 0; i < 5; ++i) {
        DriveStep(true);
        EXPECT_GT(vehicle.reverseSpeed, last);
        last = vehicle.reverseSpeed;
    }
    // One step without the brake ends the reverse; the next press brakes the backward speed.
    DriveStep(false);
    EXPECT_FALSE(vehicle.reverseEngaged);
    DriveStep(true);
    EXPECT_FALSE(vehicle.reverseEngaged);
    EXPECT_LT(vehicle.reverseSpeed, last);
}

TEST_F(DrivenControlTest, ARiddenVehicleKeepsItsMinimumSpeed) {
    def.minSpeed = 2.0f;
    SeatRider seat;
    vehicle.speed = 2.05f;
    DriveStep(true);
    EXPECT_NEAR(vehicle.speed, 1.91f, 1e-5f);
    vehicle.speed = 2.05f;
    vehicle.driverRider = &seat;
    DriveStep(true);
    EXPECT_FLOAT_EQ(vehicle.speed, 2.0f);
    // A minimum above the top speed (bad data): the top speed holds.
    def.minSpeed = 20.0f;
    vehicle.speed = 5.0f;
    DriveStep(false);
    EXPECT_FLOAT_EQ(vehicle.speed, 10.0f);
    vehicle.driverRider = nullptr;
}

TEST_F(DrivenControlTest, TheRollerRollsOnAFreshPressAndNeverBrakes) {
    def.vehicleType = 2;
    vehicle.speed = 5.0f;
    DriveStep(true);
    EXPECT_EQ(vehicle.rollTimer, 1000);
    EXPECT_NEAR(vehicle.speed, 4.98f, 1e-5f); // coasting, not braking
    vehicle.rollTimer = 300;
    DriveStep(true); // held: no new roll
    EXPECT_EQ(vehicle.rollTimer, 300);
    DriveStep(false);
    DriveStep(true); // a fresh press while rolling does not restart it
    EXPECT_EQ(vehicle.rollTimer, 300);
    vehicle.rollTimer = 0;
    DriveStep(false);
    DriveStep(true);
    EXPECT_EQ(vehicle.rollTimer, 1000);
}

TEST_F(DrivenControlTest, TheFlyerSteersItsAxesByItsButtons) {
    def.vehicleType = 1;
    struct Case {
        const char* name;
        int32_t bits;
        bool brake;
        bool accelerate;
        float steer[3];
        std::vector<int32_t> events;
    };
    // From steering (0.3, 0.3, 0.3) and a speed of 1 on every axis.
    const Case cases[] = {
        {"nothing held", 0, false, false, {0.3f, 0.3f, 0.3f}, {20, 15, 13}},
        {"left, no brake", 4, false, false, {0.3f, 0.3f, 0.3f}, {20, 15, 13}},
        {"left with brake", 4, true, false, {0.34f, 0.3f, 0.3f}, {17, 15, 13}},
        {"right with brake", 8, true, false, {0.26f, 0.3f, 0.3f}, {16, 15, 13}},
        {"up", 1, false, false, {0.3f, 0.3f, 0.34f}, {18, 15, 13}},
        {"down", 2, false, false, {0.3f, 0.3f, 0.26f}, {19, 15, 13}},
        {"up, accelerating", 1, false, true, {0.3f, 0.34f, 0.3f}, {20, 15, 12}},
        {"up and left with brake", 5, true, false, {0.34f, 0.3f, 0.34f}, {18, 17, 15, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        vehicle.speed = 5.0f;
        vehicle.inputBits = c.bits;
        for (int i = 0; i < 3; ++i) {
            vehicle.flySteer[i] = 0.3f;
            vehicle.flySpeed[i] = 1.0f;
        }
        DriveStep(c.brake, c.accelerate);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(vehicle.flySteer[i], c.steer[i], 1e-6f) << i;
        EXPECT_EQ(Events(), c.events);
        // With a button held the brake serves the bank axis only.
        if (c.bits != 0) {
            EXPECT_GT(vehicle.speed, 4.9f);
        }
    }
    EXPECT_TRUE(vehicle.currentState->Has(ActorStateDef::Airborne));
}

TEST_F(DrivenControlTest, AFlyerAxisAtRestLosesItsSteering) {
    def.vehicleType = 1;
    vehicle.inputBits = 0;
    vehicle.flySteer[0] = 0.5f;
    vehicle.flySpeed[0] = 0.01f;
    DriveStep(true); // brakes every axis to rest
    EXPECT_FLOAT_EQ(vehicle.flySpeed[0], 0.0f);
    EXPECT_FLOAT_EQ(vehicle.flySteer[0], 0.0f);
}

TEST_F(DrivenControlTest, TheThrottleVehicleOffersItsThrottleBand) {
    const std::pair<float, int32_t> cases[] = {{0.0f, 14}, {-1.0f, 14}, {0.3f, 21},
                                               {0.5f, 21}, {0.51f, 22}, {1.0f, 22}};
    for (auto [throttle, event] : cases) {
        SCOPED_TRACE(throttle);
        Events().clear();
        vehicle.throttle = throttle;
        vehicle.UpdateThrottleControl();
        EXPECT_EQ(Events(), std::vector<int32_t>{event});
    }
}

// The horse before written obstacles: a player's horse at (0, 5, 0) runs toward the block
// faces at y = 3.
class ObstacleProbeTest : public VehicleControlTest {
protected:
    ObstacleProbeTest() : rider(Actor::Kind::Player) {}
    ~ObstacleProbeTest() override { RemoveGroundBodies(vehicle); }

    // A new level of these pieces with the horse standing in it.
    void Place(std::initializer_list<CollisionWriter> pieces, const Vec3& at, const Vec3& heading) {
        RemoveGroundBodies(vehicle);
        level.reset();
        level = std::make_unique<GroundLevel>(pieces);
        GiveGroundBodies(vehicle);
        Quat rotation;
        QuaternionLookRotation(rotation, heading, Vec3{0, 0, 1});
        StandOnGround(vehicle, at, rotation);
        vehicle.direction = vehicle.facingDir;
        vehicle.driver = &rider;
        vehicle.speed = 9.0f; // looks 3 units ahead
        vehicle.gait = 4;
        vehicle.obstacleCheckMs = 0;
        Events().clear();
    }

    GroundActor rider;
    std::unique_ptr<GroundLevel> level;
};

TEST_F(ObstacleProbeTest, AWallBrakesAndTurnsTheHorseAlongIt) {
    struct Case {
        float degrees;
        bool halfway; // the new heading is halfway between the wall and the old heading
    };
    for (Case c : {Case{45.0f, true}, Case{20.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        const float a = c.degrees * 0.017453292f;
        const Vec3 heading{std::sin(a), -std::cos(a), 0.0f};
        Place({FlatGround(), Block(3.0f, 3.0f, 1.0f)}, {0, 5, 0}, heading);
        vehicle.ProbeObstacle();
        EXPECT_TRUE(vehicle.brakeRequest);
        EXPECT_TRUE(vehicle.avoidedObstacle);
        EXPECT_FLOAT_EQ(vehicle.speed, 7.0f); // the gait's own speed
        const Vec3 expected = c.halfway ? Vec3{0.5f * (1.0f + heading.x), 0.5f * heading.y, 0}
                                        : Vec3{1.0f, 0.0f, 0.0f};
        EXPECT_NEAR(vehicle.direction.x, expected.x, 1e-3f);
        EXPECT_NEAR(vehicle.direction.y, expected.y, 1e-3f);
        EXPECT_EQ(vehicle.obstacleCheckMs, 0); // the player's horse probes every step
        vehicle.brakeRequest = vehicle.avoidedObstacle = false;
    }
}

TEST_F(ObstacleProbeTest, AWallMetSquareOnKeepsTheHeading) {
    Place({FlatGround(), Block(3.0f, 3.0f, 1.0f)}, {0, 5, 0}, {0, -1, 0});
    vehicle.ProbeObstacle();
    EXPECT_TRUE(vehicle.brakeRequest);
    EXPECT_NEAR(vehicle.direction.y, -1.0f, 1e-5f);
    EXPECT_FALSE(std::isnan(vehicle.direction.x));
}

TEST_F(ObstacleProbeTest, ALowThinObstacleIsJumpedAboveTheSecondGait) {
    struct Case {
        const char* name;
        float depth;
        int32_t gait;
        bool jumps;
        bool brakes;
    };
    const Case cases[] = {
        {"thin at gait 4", 0.3f, 4, true, false},
        {"thin at gait 3", 0.3f, 3, true, false},
        {"thin at gait 2", 0.3f, 2, false, true},
        {"thick at gait 4", 2.0f, 4, false, true}, // 2 is not below half the look-ahead of 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place({FlatGround(), Block(3.0f, 1.0f, c.depth)}, {0, 5, 0}, {0, -1, 0});
        vehicle.gait = c.gait;
        vehicle.ProbeObstacle();
        EXPECT_EQ(vehicle.recorder.Sent(34), c.jumps);
        EXPECT_EQ(vehicle.brakeRequest, c.brakes);
        vehicle.brakeRequest = false;
    }
}

TEST_F(ObstacleProbeTest, ASlopeAheadAndOpenGroundAreNoObstacle) {
    Place({FlatGround(), Slope45()}, {-1.5f, 0, 0}, {1, 0, 0});
    vehicle.ProbeObstacle();
    EXPECT_FALSE(vehicle.brakeRequest);
    EXPECT_FALSE(vehicle.avoidedObstacle);
    Place({FlatGround()}, {0, 5, 0}, {0, -1, 0});
    vehicle.ProbeObstacle();
    EXPECT_FALSE(vehicle.brakeRequest);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ObstacleProbeTest, OnlyThePlayerAndRacersProbeAndARacerWaitsAfterAClearProbe) {
    GroundActor npc(Actor::Kind::Npc);
    Place({FlatGround(), Block(3.0f, 3.0f, 1.0f)}, {0, 5, 0}, {0, -1, 0});
    vehicle.driver = &npc;
    vehicle.ProbeObstacle(); // an NPC that does not race never probes
    EXPECT_FALSE(vehicle.brakeRequest);

    Vehicle::isRacingDriver = [](const Actor&) { return true; };
    vehicle.ProbeObstacle();
    EXPECT_TRUE(vehicle.brakeRequest);
    EXPECT_EQ(vehicle.obstacleCheckMs, 0); // a braking probe is followed by another

    Place({FlatGround()}, {0, 5, 0}, {0, -1, 0});
    vehicle.driver = &npc;
    RandomSeed(7);
    for (int i = 0; i < 20; ++i) {
        vehicle.obstacleCheckMs = 0;
        vehicle.ProbeObstacle();
        EXPECT_GE(vehicle.obstacleCheckMs, 200);
        EXPECT_LT(vehicle.obstacleCheckMs, 500);
    }
    // A probe waits for its countdown and a horse at a walk does not look ahead.
    vehicle.obstacleCheckMs = 1;
    vehicle.speed = 9.0f;
    vehicle.ProbeObstacle();
    EXPECT_EQ(vehicle.obstacleCheckMs, 1);
    vehicle.obstacleCheckMs = 0;
    vehicle.speed = 0.1f;
    vehicle.ProbeObstacle();
    EXPECT_EQ(vehicle.obstacleCheckMs, 0);
    Vehicle::isRacingDriver = nullptr;
}

TEST_F(ObstacleProbeTest, TheHorseStepProbesAndItsBrakeShiftsDownWithoutBrakingDown) {
    Place({FlatGround(), Block(3.0f, 3.0f, 1.0f)}, {0, 5, 0}, {0.7071068f, -0.7071068f, 0});
    vehicle.throttle = 1.0f;
    vehicle.obstacleCheckMs = 40;
    vehicle.UpdateHorseControl(StepMs);
    EXPECT_TRUE(vehicle.brakeRequest);
    EXPECT_TRUE(vehicle.avoidedObstacle);
    // The probe's brake is no brake of the step's start: the horse shifts down (event 30)
    // instead of braking down (event 14).
    EXPECT_EQ(vehicle.gait, 3);
    EXPECT_TRUE(vehicle.recorder.Sent(30));
    EXPECT_FALSE(vehicle.recorder.Sent(14));
    EXPECT_FALSE(vehicle.brakingDown);
}

} // namespace
