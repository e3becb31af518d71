#include "engine/core/Random.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/RaceDef.h"
#include "tests/game/ai/AICharacterMoveNpc.h"
#include "tests/game/ai/NpcAiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace npc_driving {

using npc_ai::Guard;

constexpr int32_t HorseType = 5;
constexpr float PreferredSpeed = 8.0f;

// A horse of speeds 2..12 (10 without boost) with 3 s of stamina.
inline void MakeHorse(VehicleDef& def) {
    def.vehicleType = HorseType;
    def.minSpeed = 2.0f;
    def.maxSpeed = 12.0f;
    def.maxSpeedNoBoost = 0.8f;
    def.staminaTime = 3000;
    def.staminaRestoreDelay = 700;
}

// A rider on a horse at the origin facing -y, its path along -y every 10 units.
class DrivingTest : public npc_ai::NpcAiTest {
protected:
    DrivingTest() : rider(Add({})) {
        rider.def.preferredMaxSpeed = PreferredSpeed;
        rider.def.preferredMaxSpeedBehindPlayer = 4.0f;
        rider.def.boost = 100.0f; // every roll allows a boost
        rider.def.boostDelay = 500;
        rider.Start();
        MakeHorse(horseDef);
        horse.LoadProperties(&horseDef);
        rider.ridden = &horse;
    }
    ~DrivingTest() override { rider.ridden = nullptr; }

    // While riding the character is where its vehicle is.
    void Place(const Vec3& at) { horse.SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f}); }
    // Faces the rider yaw radians away from -y.
    void Face(float yaw) {
        Quat q;
        QuaternionFromEuler(q, 0.0f, 0.0f, yaw);
        rider.SetTransform(*rider.GetPosition(), q, Vec3{1.0f, 1.0f, 1.0f});
    }
    void Drive(const std::vector<Vec3>& points, int32_t index = AICharacter::FirstSteeredPoint) {
        rider.path = points;
        rider.pathIndex = index;
        rider.ai.SetState(NpcAiController::StateFollowPoints);
    }

    VehicleDef horseDef;
    Vehicle horse;
    Guard& rider;
};

std::vector<Vec3> Straight(int n) {
    std::vector<Vec3> points;
    for (int i = 0; i < n; ++i) points.push_back({0.0f, -10.0f * float(i), 0.0f});
    return points;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(DrivingTest, AOnePointPathIsFinishedAtOnceBrakesAndIsClearedOnceTheVehicleStands) {
    RaceDef race;
    Drive({{0.0f, -5.0f, 0.0f}});
    rider.pathOwner = &race;
    horse.speed = 3.0f;
    horse.throttle = 1.0f;
    rider.ai.UpdateFollowPoints();
    EXPECT_EQ(horse.throttle, 0.0f);
    EXPECT_TRUE(horse.brakeRequest);
    EXPECT_EQ(rider.pathOwner, nullptr);
    EXPECT_EQ(rider.path.size(), 1u) << "kept while the vehicle coasts";
    EXPECT_TRUE(rider.fullUpdateRequested);
    horse.speed = 0.0f;
    rider.ai.UpdateFollowPoints();
    EXPECT_TRUE(rider.path.empty());
    // Later updates do nothing; the state stays.
    rider.fullUpdateRequested = false;
    rider.ai.Update();
    EXPECT_FALSE(rider.fullUpdateRequested);
    EXPECT_EQ(rider.ai.state, NpcAiController::StateFollowPoints);
}

// The target counts as passed within 2 units of it along the segment, however far beside it.
TEST_F(DrivingTest, TheTargetIsPassedWithinTwoUnitsAlongTheSegment) {
    struct Case {
        Vec3 at;
        int32_t index;
    } cases[] = {
        {{0.0f, -7.5f, 0.0f}, 2},   {{0.0f, -8.0f, 0.0f}, 3},  {{5.0f, -8.1f, 0.0f}, 3},
        {{-3.0f, -12.0f, 0.0f}, 3}, {{0.0f, -12.5f, 0.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y);
        Place(c.at);
        Drive(Straight(3));
        rider.ai.UpdateFollowPoints();
        EXPECT_EQ(rider.pathIndex, c.index);
    }
}

TEST_F(DrivingTest, EqualPathPointsStillAdvanceWithoutUndefinedPoints) {
    RaceDef race;
    race.path = {{0, 0, 0}, {0, -10, 0}, {0, -10, 0}, {0, -20, 0}, {0, -10, 0}, {0, -30, 0}};
    race.pathWidths.assign(race.path.size(), 2.0f);
    race.runningRacers = {&rider};
    Drive(race.path);
    rider.pathOwner = &race;
    for (int frame = 0; frame < 6; ++frame) {
        Place(rider.path[size_t(std::min<int32_t>(rider.pathIndex, 5) - 1)]);
        rider.ai.UpdateFollowPoints();
        for (const Vec3& p : rider.path) EXPECT_TRUE(Finite(p));
        EXPECT_TRUE(Finite(rider.ai.lateralOffsetSmoothed));
        EXPECT_TRUE(Finite(horse.targetDirection));
    }
    EXPECT_EQ(rider.pathIndex, 6);
}

// Passing the first corner, the racer's next target moves: on a straight toward its own offset,
// in a bend toward the chord by the circuit width, the leader fully, the others by 1 - place / n.
TEST_F(DrivingTest, RacersCutCornersByTheirPlacing) {
    Guard& other = Add({20, 0, 0});
    struct Case {
        const char* name;
        Vec3 after;
        std::vector<AICharacter*> ranking;
        int32_t playerPlacing;
        Vec3 offset;
        uint8_t straight;
    } cases[] = {
        {"straight", {0, -30, 0}, {&rider}, 9, {0.6f, -0.3f, 0}, 1},
        {"bend, leader", {10, -20, 0}, {&rider, &other}, 9, {1.4142f, 1.4142f, 0}, 0},
        {"bend, second of two", {10, -20, 0}, {&other, &rider}, 9, {0.7071f, 0.7071f, 0}, 0},
        // Behind the player the placing counts one more: 1 - 2 / 2.
        {"bend, behind the player", {10, -20, 0}, {&other, &rider}, 0, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceDef race;
        race.path = {{0, 0, 0}, {0, -10, 0}, {0, -20, 0}, c.after};
        race.pathWidths = {2.0f, 2.0f, 2.0f, 2.0f};
        race.runningRacers = c.ranking;
        race.playerRank = uint32_t(c.playerPlacing);
        Place({0.0f, -9.0f, 0.0f});
        Drive(race.path);
        rider.pathOwner = &race;
        rider.ai.lateralOffsetSmoothed = {};
        rider.ai.lateralOffsetTarget = {2.0f, -1.0f, 0.0f};
        rider.path[1].x += 1.5f; // an offset given before: gone once the point is passed
        rider.ai.UpdateFollowPoints();
        ASSERT_EQ(rider.pathIndex, 3);
        EXPECT_EQ(rider.path[1].x, 0.0f);
        EXPECT_NEAR(rider.path[2].x, c.offset.x, 1e-3f);
        EXPECT_NEAR(rider.path[2].y, -20.0f + c.offset.y, 1e-3f);
        EXPECT_EQ(rider.ai.onStraight, c.straight);
    }
}

TEST_F(DrivingTest, SpeedAndBoostFollowFacingStraightsAndStamina) {
    const int32_t full = horseDef.staminaTime;
    struct Case {
        const char* name;
        float yaw;
        uint8_t onStraight, boosting, allowed;
        int32_t stamina;
        float speed; // the speed asked of the horse
        bool boosts;
    } cases[] = {
        {"facing away", 0.8f, 1, 1, 1, full, PreferredSpeed * 0.25f, false},
        {"in a bend", 0.0f, 0, 1, 1, full, PreferredSpeed, false},
        {"straight, full, allowed", 0.0f, 1, 0, 1, full, 12.0f, true},
        {"straight, full, not allowed", 0.0f, 1, 0, 0, full, PreferredSpeed, false},
        {"straight, not full", 0.0f, 1, 0, 1, full / 2, PreferredSpeed, false},
        {"boosting on while stamina lasts", 0.0f, 1, 1, 0, full / 2, 12.0f, true},
        {"stamina gone", 0.0f, 1, 1, 1, 0, PreferredSpeed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        horse.boostActive = horse.boostRequested = false;
        horse.stamina = c.stamina;
        horse.staminaRestoreDelayMs = 0;
        Place({});
        Face(c.yaw);
        Drive(Straight(4));
        rider.ai.onStraight = c.onStraight;
        rider.ai.boosting = c.boosting;
        rider.ai.boostAllowed = c.allowed;
        rider.ai.boostTimerMs = 1000;
        rider.ai.UpdateFollowPoints();
        EXPECT_FLOAT_EQ(horse.requestedSpeed, c.speed);
        EXPECT_EQ(horse.throttle, 1.0f);
        EXPECT_EQ(rider.ai.boosting, c.boosts ? 1 : 0);
        EXPECT_EQ(horse.boostRequested, c.boosts);
        EXPECT_EQ(horse.boostActive, c.boosts);
        EXPECT_EQ(horse.staminaRestoreDelayMs, c.boosts ? horseDef.staminaRestoreDelay : 0);
        // Without a boost the roll's delay runs down by the step.
        EXPECT_EQ(rider.ai.boostTimerMs, c.boosts ? 1000 : 960);
    }
}

TEST_F(DrivingTest, TheBoostRollAndAHitAllowBoosting) {
    Drive(Straight(4));
    horse.stamina = horseDef.staminaTime / 2;
    rider.ai.onStraight = 1;
    rider.ai.boostAllowed = 0;
    rider.ai.boostTimerMs = 0;
    rider.ai.UpdateFollowPoints();
    EXPECT_EQ(rider.ai.boostAllowed, 1) << "a roll of chance 100 always wins";
    EXPECT_GE(rider.ai.boostTimerMs, 0);
    EXPECT_LT(rider.ai.boostTimerMs, rider.def.boostDelay);
    EXPECT_FALSE(horse.boostActive) << "stamina is not full";
    // A hit sets the flags, and the racer boosts at once on what stamina is left.
    rider.ai.OnDriverHurt();
    rider.ai.UpdateFollowPoints();
    EXPECT_TRUE(horse.boostActive);
    // A mount without stamina never counts as full: the racer never boosts on it.
    VehicleDef tireless;
    MakeHorse(tireless);
    tireless.staminaTime = 0;
    horse.LoadProperties(&tireless);
    EXPECT_EQ(horse.GetStaminaRatio(), 0.0f);
    rider.ai.boosting = 0;
    rider.ai.boostAllowed = 1;
    rider.ai.UpdateFollowPoints();
    EXPECT_EQ(rider.ai.boosting, 0);
    EXPECT_FALSE(horse.boostRequested);
}

TEST_F(DrivingTest, StartingAPointPathPreparesTheDrivingFieldsExceptForPathDrivers) {
    RandomSeed(7);
    rider.ai.lateralOffsetSmoothed = {1, 1, 1};
    rider.ai.boostTimerMs = 300;
    rider.ai.StartFollowPoints();
    EXPECT_EQ(rider.ai.state, NpcAiController::StateFollowPoints);
    EXPECT_EQ(rider.ai.lateralOffsetSmoothed.x, 0.0f);
    EXPECT_EQ(rider.ai.boostAllowed, 1);
    EXPECT_EQ(rider.ai.boostTimerMs, 300);
    const Vec3 offset = rider.ai.lateralOffsetTarget;
    EXPECT_LE(std::fabs(offset.x), 2.0f);
    EXPECT_LE(std::fabs(offset.y), 2.0f);
    EXPECT_EQ(offset.z, 0.0f);
    // A driver of kind 1 drives its path from the idle state instead.
    rider.def.driverAi = 1;
    rider.isDriver = true;
    rider.ai.SetState(NpcAiController::StateIdle);
    rider.ai.StartFollowPoints();
    EXPECT_EQ(rider.ai.state, NpcAiController::StateIdle);
    Place({0.0f, -9.0f, 0.0f});
    rider.path = Straight(3);
    rider.pathIndex = 2;
    rider.ai.Update();
    EXPECT_EQ(rider.pathIndex, 3);
    EXPECT_EQ(horse.throttle, 1.0f);
}

// Pausing brakes and keeps the target at the point after the one the coasting vehicle reached.
TEST_F(DrivingTest, APausedPathResumesAfterThePointReached) {
    struct Case {
        Vec3 at;
        float speed;
        int32_t indexBefore, indexAfter;
        bool brakes;
    } cases[] = {
        {{0, -21, 0}, 5.0f, 2, 4, true},
        {{0, -25, 0}, 5.0f, 2, 5, true}, // a tie: the later point
        {{0, -1, 0}, 5.0f, 4, 4, true},  // never back
        {{0, -21, 0}, 0.0f, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.y << " " << c.speed);
        Place(c.at);
        Drive(Straight(5), c.indexBefore);
        rider.ai.SetState(NpcAiController::StatePointsPaused);
        horse.speed = c.speed;
        horse.throttle = 1.0f;
        horse.brakeRequest = false;
        rider.ai.Update();
        EXPECT_EQ(rider.pathIndex, c.indexAfter);
        EXPECT_EQ(horse.brakeRequest, c.brakes);
        const Vec3 target = rider.path[size_t(c.indexAfter - 1)];
        const float sign = target.y < c.at.y ? -1.0f : 1.0f;
        EXPECT_NEAR(horse.targetDirection.y, sign, 1e-6f);
    }
}

// The slot runs along -y; the driver stands at the origin facing -y.
TEST_F(DrivingTest, AConvoyDriverKeepsItsSlot) {
    rider.def.driverAi = 2;
    rider.isDriver = true;
    ConvoyMember member;
    member.minSpeed = 4.0f;
    member.segmentDirection = member.nextSegmentDirection = {0.0f, -1.0f, 0.0f};
    rider.convoyWaypoint = &member;
    struct Case {
        float slotY;
        float share;
        float directionY; // behind: to the slot; at it: along the path; ahead: 10 beyond it
    } cases[] = {
        {-10.0f, 1.5f, -1.0f}, {-6.9f, 1.3f, -1.0f}, {-2.5f, 1.3f, -1.0f},
        {-1.0f, 1.0f, -1.0f},  {3.0f, 0.8f, -1.0f},  {20.0f, 0.2f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slotY);
        // The slot is one unit to the side of the driver's line.
        member.position = {0.5f, c.slotY, 0.0f};
        member.offset = {0.5f, 0.0f, 0.0f};
        rider.ai.SetState(NpcAiController::StateIdle);
        horse.targetDirection = {};
        rider.ai.Update();
        EXPECT_FLOAT_EQ(horse.requestedSpeed, member.minSpeed * c.share);
        EXPECT_EQ(horse.throttle, 1.0f);
        const Vec3& d = horse.targetDirection;
        // The approximate root is good to a few thousandths.
        EXPECT_NEAR(d.x * d.x + d.y * d.y, 1.0f, 0.01f);
        EXPECT_EQ(d.y < 0.0f ? -1.0f : 1.0f, c.directionY);
        // Only along the path does the driver not head for the side of its slot.
        EXPECT_EQ(d.x == 0.0f, c.share == 1.0f);
    }
    rider.convoyWaypoint = nullptr;
}

TEST_F(DrivingTest, APushedConvoyDriverHoldsTheThrottleForAWhile) {
    rider.def.driverAi = 2;
    rider.isDriver = true;
    ConvoyMember member;
    member.minSpeed = 4.0f;
    member.position = {0.0f, -20.0f, 0.0f};
    member.segmentDirection = member.nextSegmentDirection = {0.0f, -1.0f, 0.0f};
    rider.convoyWaypoint = &member;
    horse.pushSuppressed = true;
    rider.ai.Update();
    EXPECT_EQ(rider.ai.timerMs, 200);
    EXPECT_EQ(horse.requestedSpeed, 0.0f);
    horse.pushSuppressed = false;
    int frames = 0;
    while (horse.requestedSpeed == 0.0f && frames < 20) {
        rider.ai.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "200 ms at 40 ms a frame";
    EXPECT_FLOAT_EQ(horse.requestedSpeed, 6.0f);
    rider.convoyWaypoint = nullptr;
}

} // namespace npc_driving

namespace npc_driving {

// A driver of kind 3 slows down with action 65 on a slow stretch of the group's path, unless it
// is in a drive state already or the group is arriving.
TEST_F(DrivingTest, ASlowConvoyStretchPlaysTheSlowDownActionOutsideDriveStates) {
    move_fixture::MoveMachine machine(
        false, false,
        {move_fixture::MoveState("Drive", {{"StateType", 2}, {"driveActionList", 50}}),
         move_fixture::MoveState("SlowDown",
                                 {{"StateType", 2}, {"driveActionList", 65}, {"StateLabel", 65}})});
    ASSERT_TRUE(machine.loaded);
    rider.InitStateMachine(machine.Machine());
    rider.def.driverAi = 3;
    rider.isDriver = true;
    ConvoyMember member;
    member.minSpeed = 4.0f;
    member.position = {0.0f, -1.0f, 0.0f};
    member.segmentDirection = member.nextSegmentDirection = {0.0f, -1.0f, 0.0f};
    rider.convoyWaypoint = &member;
    struct Case {
        const char* from;
        float segmentSpeed;
        uint8_t arriving;
        const char* to;
    } cases[] = {
        {"Idle", 2.0f, 0, "SlowDown"},
        {"Drive", 2.0f, 0, "Drive"},
        {"Idle", 2.0f, 1, "Idle"},
        {"Idle", 4.0f, 0, "Idle"}, // 4 / 12 is not slow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " " << c.segmentSpeed << " " << int(c.arriving));
        rider.SetStateByLabel(PooledString(c.from));
        member.speed = c.segmentSpeed;
        member.nearEnd = c.arriving;
        rider.ai.UpdateConvoyDriving();
        ASSERT_NE(rider.currentState, nullptr);
        EXPECT_STREQ(rider.currentState->GetData()->name->c_str(), c.to);
    }
    rider.convoyWaypoint = nullptr;
}

} // namespace npc_driving
