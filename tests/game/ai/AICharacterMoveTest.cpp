/*
 * Checks how an NPC takes a goal, classifies the way to it, runs a move action and reacts when its
 * moves are blocked. A walking test places the NPC, gives a goal through MoveTo or UpdateGoal,
 * sets or chooses an action, then alternates UpdateMoveAction with Move, which carries the capsule
 * and reports the result to OnMoveBlocked. Other tests write the fields directly and call one
 * step, so that a single decision is seen without movement. The NPC faces south, along -y, unless
 * Place is told otherwise. Pointers that a test sets to its own locals are cleared before it ends,
 * because the fixture's NPC outlives them.
 */
#include "engine/core/Random.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LostRoomRegistry.h"
#include "tests/game/ai/AICharacterMoveFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace move_fixture;
using ground_fixture::Block;
using ground_fixture::FlatGround;
using ground_fixture::GroundLevel;

namespace {

// Member order matters: the NPC's constructor takes its state machine from machine and puts bodies
// into the collision world. Destruction runs in reverse, so the NPC goes before ~MoveMachine
// destroys the state collections, and the level goes last.
class AICharacterMoveTest : public ::testing::Test {
protected:
    AICharacterMoveTest() {
        // A fixed seed makes random picks, such as the wander point or the hover height, repeat
        // from run to run.
        RandomSeed(7);
        EXPECT_TRUE(machine.loaded);
    }

    GroundLevel level{FlatGround()};
    MoveMachine machine;
    MoveNpc npc{machine};
};

TEST(AICharacterSteering, ApproxSqrtHalvesTheExponentOnBothSidesOfOne) {
    using ai_steering::ApproxSqrt;
    EXPECT_FLOAT_EQ(ApproxSqrt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ApproxSqrt(4.0f), 2.0f);
    EXPECT_FLOAT_EQ(ApproxSqrt(0.25f), 0.5f); // needs the arithmetic shift
    EXPECT_FLOAT_EQ(ApproxSqrt(2.0f), 1.5f);
    // 100 is 1.5625 * 2^6; halving the exponent and the mantissa's fraction gives 1.28125 * 2^3 =
    // 10.25, inside the tolerance.
    EXPECT_NEAR(ApproxSqrt(100.0f), 10.0f, 0.7f);
}

// From (1, 1, 0) to (4, 5, 7) the ground mode drops the height of 7 and leaves 3 and 4, so the
// distance is 5. Crawling and hovering keep the height: 3 across and 4 up also make 5. A point
// straight above has no flat direction, and the result must be a zero vector, not a division by
// zero.
TEST_F(AICharacterMoveTest, DirectionsAreFlatUnlessCrawlingOrHovering) {
    npc.Place({1.0f, 1.0f, 0});
    struct Case {
        int32_t mode;
        Vec3 to;
        float distance;
        Vec3 direction;
    } cases[] = {
        {Actor::ModeGround, {4.0f, 5.0f, 7.0f}, 5.0f, {0.6f, 0.8f, 0.0f}},
        {Actor::ModeHover, {1.0f, 1.0f, 3.0f}, 3.0f, {0.0f, 0.0f, 1.0f}},
        {Actor::ModeCrawl, {1.0f, 4.0f, 4.0f}, 5.0f, {0.0f, 0.6f, 0.8f}},
        {Actor::ModeGround, {1.0f, 1.0f, 3.0f}, 0.0f, {0.0f, 0.0f, 0.0f}}, // straight above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        npc.SetMoveMode(c.mode);
        Vec3 d;
        // Starts at an impossible value, so the expected 0 of the last row shows that the call
        // wrote it.
        float distance = -1.0f;
        npc.DirectionTo({1.0f, 1.0f, 0}, c.to, d, distance);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        EXPECT_NEAR(d.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(d.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-5f);
        // Back on the ground before the next row, and for the projection below, which expects an
        // upright body.
        npc.SetMoveMode(Actor::ModeGround);
    }
    // Standing upright, the plane of forward and right is the horizontal through the body.
    const Vec3 p = npc.ProjectToCharacterPlane({3.0f, -2.0f, 5.0f});
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, -2.0f, 1e-5f);
    EXPECT_NEAR(p.z, npc.Position().z, 1e-5f);
}

// busyMs counts down inside UpdateMoveAction, so a disabled AI stays busy for as long as it is
// disabled. With 40 ms frames 50 goes to 10, still busy, and the next frame passes zero and clears
// busy.
TEST_F(AICharacterMoveTest, BusyTimeRunsDownInTheMoveActionUpdateOnlyWhileTheAiRuns) {
    npc.busy = true;
    npc.busyMs = 50;
    npc.aiEnabled = false;
    npc.UpdateMoveAction();
    EXPECT_EQ(npc.busyMs, 50);
    npc.aiEnabled = true;
    npc.UpdateMoveAction(); // 40 ms frames
    EXPECT_EQ(npc.busyMs, 10);
    EXPECT_TRUE(npc.busy);
    npc.UpdateMoveAction();
    EXPECT_FALSE(npc.busy);
}

// ClassifyMove and IsAwayFromGoal use different limits. At 1.4 with a radius of 1 the move is
// classified as near (0) either way, but with a target the NPC still counts as away. The other
// codes seen here are 1 stand, 3 turn, 4 back away and 5 walk.
TEST_F(AICharacterMoveTest, NearForClassifyMoveYetAwayWithATarget) {
    MoveNpc other{machine};
    struct Case {
        const char* name;
        Vec3 goal;
        float radius;
        bool withTarget;
        int32_t pauseMs;
        int32_t classify;
        bool away;
    } cases[] = {
        {"1.4 ahead with a target", {0, -1.4f, 0}, 1.0f, true, 0, 0, true},
        {"1.4 ahead without", {0, -1.4f, 0}, 1.0f, false, 0, 0, false},
        {"1.4 to the side turns", {1.4f, 0, 0}, 1.0f, true, 0, 3, true},
        {"inside the radius backs away", {0, -0.2f, 0}, 1.0f, false, 0, 4, true},
        {"far away walks", {0, -3.0f, 0}, 1.0f, false, 0, 5, true},
        {"a pause stands", {0, -3.0f, 0}, 1.0f, false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc.Place({0, 0, 0});
        npc.target = c.withTarget ? &other : nullptr;
        npc.pauseMs = 0;
        npc.MoveTo(c.goal, c.radius, false, 0.0f, false);
        // The row's pause begins only after the goal is set, so the goal is given with no pause
        // running.
        npc.pauseMs = c.pauseMs;
        EXPECT_EQ(npc.ClassifyMove(), c.classify);
        EXPECT_EQ(npc.IsAwayFromGoal(), c.away);
        // Shooting is wanted exactly when the NPC is not away, in each of these rows, the paused
        // one included.
        EXPECT_EQ(npc.WantsToShoot(), !c.away);
    }
}

// The third argument of MoveTo ends up in moveFlag and decides whether a busy NPC takes the goal;
// the fourth pushes the goal on along the way to it.
TEST_F(AICharacterMoveTest, MoveToKeepsOwnHeightPushesPastThePointAndRespectsBusy) {
    npc.Place({0, 0, 0});
    // The way runs along -y, so the push of 1 takes the goal from -4 to -5. The given height of 3
    // gives way to the NPC's own 0.
    npc.MoveTo({0, -4.0f, 3.0f}, 1.5f, true, 1.0f, false);
    EXPECT_FLOAT_EQ(npc.goalPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(npc.goalPoint.y, -5.0f);
    EXPECT_FLOAT_EQ(npc.goalPoint.z, 0.0f);
    EXPECT_FLOAT_EQ(npc.goalDirection.y, -1.0f);
    EXPECT_FLOAT_EQ(npc.arrivalRadius, 1.5f);
    // The wide tolerance leaves room for an approximate distance.
    EXPECT_NEAR(npc.lastGoalDistance, 5.0f, 0.5f);

    // Busy: a goal without the flag is refused, as is any goal while busyMs runs.
    npc.busy = true;
    npc.MoveTo({2.0f, 0, 0}, 0.5f, false, 0.0f, false);
    // The refused call still leaves its own flag behind: moveFlag is now false although the old
    // goal stays.
    EXPECT_FALSE(npc.moveFlag);
    EXPECT_FLOAT_EQ(npc.goalPoint.y, -5.0f);
    // A running busyMs outranks the flag; once it is 0 the same call is accepted even though busy
    // is still set.
    npc.busyMs = 100;
    npc.MoveTo({2.0f, 0, 0}, 0.5f, true, 0.0f, false);
    EXPECT_FLOAT_EQ(npc.goalPoint.y, -5.0f);
    npc.busyMs = 0;
    npc.MoveTo({2.0f, 0, 0}, 0.5f, true, 0.0f, false);
    EXPECT_TRUE(npc.moveFlag);
    EXPECT_FLOAT_EQ(npc.goalPoint.x, 2.0f);
}

// A hovering goal over ground is raised by a random half of the fly height. With heights 2 and 4
// and a goal at 3 it must land in [4, 5), whichever of the two limits is the larger.
TEST_F(AICharacterMoveTest, HoveringGoalRisesOverGroundOnly) {
    npc.Place({0, 0, 0});
    npc.SetMoveMode(Actor::ModeHover);
    npc.own.flyHeightMin = 4.0f; // given in either order
    npc.own.flyHeightMax = 2.0f;
    for (int i = 0; i < 20; ++i) {
        // Cleared each round, so that busy being true afterwards is the work of this call.
        npc.busy = false;
        npc.MoveTo({1.0f, 1.0f, 3.0f}, 1.0f, true, 0.0f, false);
        EXPECT_TRUE(npc.busy);
        EXPECT_GE(npc.goalPoint.z, 3.0f + 0.5f * 2.0f);
        EXPECT_LT(npc.goalPoint.z, 3.0f + 0.5f * 4.0f);
    }
    npc.busy = false;
    // With no ground below the point there is nothing to rise over: the height stays 3 and the NPC
    // does not become busy.
    npc.MoveTo({50.0f, 1.0f, 3.0f}, 1.0f, true, 0.0f, false); // beyond the ground
    EXPECT_FALSE(npc.busy);
    EXPECT_FLOAT_EQ(npc.goalPoint.z, 3.0f);
}

// Steps of 0.2 first bring the NPC within 0.5 of the goal at y = -2.6, where 0.4 is left. The
// action must then put it back into Idle itself.
TEST_F(AICharacterMoveTest, WalksToTheGoalAndStops) {
    npc.Place({0, 0, 0});
    npc.MoveTo({0, -3.0f, 0}, 0.5f, false, 0.0f, false);
    npc.SetMoveAction(AICharacter::MoveWalk);
    EXPECT_TRUE(RunAction(npc, "Walk"));
    EXPECT_STREQ(npc.StateName(), "Idle");
    EXPECT_NEAR(npc.Position().y, -2.6f, 0.25f);
}

TEST_F(AICharacterMoveTest, WalkingPastTheGoalFinishesOutsideTheRadius) {
    npc.Place({0, 0, 0});
    // Steps of 0.3 jump over the small radius; the distance grows once past the goal.
    npc.MoveTo({0, -1.15f, 0}, 0.01f, false, 0.0f, false);
    npc.SetMoveAction(AICharacter::MoveWalk);
    int frames = 0;
    while (!npc.moveActionDone && frames++ < 20) {
        npc.UpdateMoveAction();
        npc.Move(0.3f);
    }
    EXPECT_TRUE(npc.moveActionDone);
    EXPECT_LT(npc.Position().y, -1.15f);
    EXPECT_GT(HorizontalDistance(npc.Position(), npc.goalPoint), 0.01f);
}

// A goal at the NPC's own position gives no direction to turn or walk along. The three actions
// must finish on their first update and leave the facing alone.
TEST_F(AICharacterMoveTest, ZeroGoalDirectionFinishesTurnsAndWalks) {
    for (int32_t action :
         {AICharacter::MoveTurnOnFoot, AICharacter::MoveTurnToGoal, AICharacter::MoveWalk}) {
        SCOPED_TRACE(action);
        npc.Place({0, 0, 0});
        npc.MoveTo({0, 0, 0}, 1.0f, true, 0.0f, false);
        npc.SetMoveAction(action);
        npc.UpdateMoveAction();
        EXPECT_TRUE(npc.moveActionDone);
        EXPECT_FLOAT_EQ(npc.Forward().y, -1.0f);
    }
}

// With turning states the NPC plays Rotate_Right while it turns; without them it turns at its
// turnSpeed with no such state. Both ways must end facing the goal closely, not just roughly.
TEST_F(AICharacterMoveTest, TurnsOnFootTowardTheGoal) {
    for (bool withStates : {true, false}) {
        SCOPED_TRACE(withStates);
        // Declared before the NPC that uses it, so that it is destroyed after that NPC.
        MoveMachine own(withStates);
        MoveNpc turner{own};
        turner.Place({0, 0, 0});
        turner.own.turnSpeed = withStates ? 1.0f : 0.3f;
        turner.MoveTo({-3.0f, 0, 0}, 1.0f, false, 0.0f, false); // to the right of south
        turner.SetMoveAction(AICharacter::MoveTurnOnFoot);
        bool rotated = false;
        int frames = 0;
        while (!turner.moveActionDone && frames++ < 40) {
            turner.UpdateMoveAction();
            rotated |= std::string(turner.StateName()) == "Rotate_Right";
        }
        EXPECT_TRUE(turner.moveActionDone);
        EXPECT_EQ(rotated, withStates);
        EXPECT_NEAR(turner.Forward().x, -1.0f, 1e-4f);
    }
}

// Backing away ends once the distance reaches the radius. From 0.5 in steps of 0.2 it is 1.9 after
// seven moves and 2.1 after eight, which ends the action.
TEST_F(AICharacterMoveTest, BacksAwayUntilFarEnough) {
    npc.Place({0, 0, 0});
    npc.MoveTo({0, -0.5f, 0}, 2.0f, false, 0.0f, false); // ahead, too close
    npc.SetMoveAction(AICharacter::MoveBackAway);
    EXPECT_TRUE(RunAction(npc, "Walk_Back"));
    EXPECT_GE(HorizontalDistance(npc.Position(), npc.goalPoint), 2.0f);
    EXPECT_NEAR(npc.Forward().y, -1.0f, 1e-3f); // still facing the goal
}

TEST_F(AICharacterMoveTest, BlockedBackingAwaySidestepsAQuarterTurnClockwise) {
    npc.Place({0, 0, 0}, {0, 1.0f, 0});
    npc.MoveTo({0, 0.5f, 0}, 2.0f, false, 0.0f, false);
    npc.SetMoveAction(AICharacter::MoveBackAway);
    // Starts the backward walk first, so that the block meets an action already under way.
    npc.UpdateMoveAction();
    npc.blocked = true;
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone);
    EXPECT_TRUE(npc.sidestepPending);
    EXPECT_TRUE(npc.sidestepActive);
    // The direction to the goal is (0, 1); a quarter turn clockwise, seen from above, gives (1,
    // 0). The sidestep is therefore to the NPC's right, not along the blocked way back.
    EXPECT_NEAR(npc.sidestepPoint.x, 1.0f, 1e-5f);
    EXPECT_NEAR(npc.sidestepPoint.y, 0.0f, 1e-5f);
}

// A machine without Walk_Back cannot retreat while facing the goal, so the first update replaces
// the action with a turn on foot, which starts at step 0.
TEST_F(AICharacterMoveTest, WithoutWalkBackTheBackAwayTurnsFirst) {
    MoveMachine own(true, false);
    MoveNpc backer{own};
    backer.Place({0, 0, 0});
    backer.MoveTo({0, -0.5f, 0}, 2.0f, false, 0.0f, false);
    backer.SetMoveAction(AICharacter::MoveBackAway);
    backer.UpdateMoveAction();
    EXPECT_EQ(backer.moveAction, AICharacter::MoveTurnOnFoot);
    EXPECT_EQ(backer.moveActionStep, 0);
}

// A rider steers by writing requests to the mount instead of moving itself. With a top speed of 10
// a stored goal asks for 2 and a target goal for 7.
TEST_F(AICharacterMoveTest, RidingWalksAtAFifthOfTheMountsTopSpeedAndRunsAtSevenTenths) {
    VehicleDef horseDef;
    horseDef.maxSpeed = 10.0f;
    Vehicle horse;
    horse.definition = horse.vehicleDef = &horseDef;
    horse.maxSpeed = horseDef.maxSpeed;
    // The gaits are fractions of the top speed. 0.2 matches entry 2; 0.7 lies between 0.5 and 0.8
    // and takes entry 4, the first one that reaches it.
    horse.gaitTable = {0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 1.0f};
    npc.Place({0, 0, 0});
    npc.ridden = &horse;
    for (int32_t kind : {AICharacter::GoalStored, AICharacter::GoalTarget}) {
        SCOPED_TRACE(kind);
        npc.goalKind = kind;
        npc.MoveTo({0, -8.0f, 0}, 1.0f, true, 0.0f, false);
        npc.SetMoveAction(AICharacter::MoveWalk);
        npc.UpdateMoveAction();
        EXPECT_FALSE(npc.moveActionDone);
        EXPECT_FLOAT_EQ(horse.requestedSpeed, kind == AICharacter::GoalTarget ? 7.0f : 2.0f);
        EXPECT_EQ(horse.requestedGait, kind == AICharacter::GoalTarget ? 4 : 2);
        EXPECT_FLOAT_EQ(horse.throttle, 1.0f);
        EXPECT_FLOAT_EQ(horse.targetDirection.y, -1.0f);
    }
    // A goal behind turns the mount on the spot first.
    npc.MoveTo({0, 8.0f, 0}, 1.0f, true, 0.0f, false);
    npc.SetMoveAction(AICharacter::MoveWalk);
    // The first update only switches the walk to a turn; the request to the mount comes with the
    // second update.
    npc.UpdateMoveAction();
    EXPECT_EQ(npc.moveAction, AICharacter::MoveTurnToGoal);
    npc.UpdateMoveAction();
    EXPECT_TRUE(horse.turnInPlaceRequest);
    EXPECT_FLOAT_EQ(horse.throttle, 0.0f);
    EXPECT_FLOAT_EQ(horse.targetDirection.y, 1.0f);
    EXPECT_FLOAT_EQ(npc.Forward().y, -1.0f); // the rider does not turn by itself
    // Stopping has to undo throttle and speed as well as ask for the brake, or the old request
    // would stay on the mount.
    npc.StopMoving();
    EXPECT_TRUE(horse.brakeRequest);
    EXPECT_FLOAT_EQ(horse.throttle, 0.0f);
    EXPECT_FLOAT_EQ(horse.requestedSpeed, 0.0f);
    // The horse is a local of this test and goes before the fixture's NPC does.
    npc.ridden = nullptr;
}

// Distance picks the gait in AI state 7, and in state 2 only without a follow slot (-1). With slot
// 0, or in state 0, the NPC walks even at a distance of 3.
TEST_F(AICharacterMoveTest, ApproachingAVehicleOrFollowingPicksTheGaitByDistance) {
    // VitalRadius 2: farther runs, nearer than 1 walks, in between keeps the gait.
    struct Case {
        int32_t aiState;
        int32_t followSlot;
        float goal;
        const char* state;
    } cases[] = {
        {7, -1, 3.0f, "Run"}, {7, -1, 1.4f, "Walk"}, {2, -1, 3.0f, "Run"},
        {2, 0, 3.0f, "Walk"}, {0, -1, 3.0f, "Walk"}, {7, -1, 0.8f, "Walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aiState << " " << c.followSlot << " " << c.goal);
        npc.Place({0, 0, 0});
        // Each row starts from standing. The second row, at 1.4 in the band that keeps the gait,
        // follows a running row and still expects a walk, so nothing may carry over.
        npc.Enter("Idle");
        npc.ai.state = c.aiState;
        npc.ai.followSlot = c.followSlot;
        npc.MoveTo({0, -c.goal, 0}, 0.5f, true, 0.0f, false);
        npc.SetMoveAction(AICharacter::MoveWalk);
        npc.UpdateMoveAction();
        EXPECT_STREQ(npc.StateName(), c.state);
        EXPECT_EQ(npc.moveRuns, std::string(c.state) == "Run");
    }
    npc.ai.state = 0;
}

TEST_F(AICharacterMoveTest, EngageBandByWeapon) {
    WeaponDef melee;
    melee.weaponType = 0;
    // The wanted distance is the middle of the two limits, 1.5.
    melee.minAttackRangeOfSelectors = 1.0f;
    melee.maxAttackRangeOfSelectors = 2.0f;
    projectileDef arc;
    arc.projectileType = 2;
    arc.npcMinRangeDst = 5.0f;
    arc.npcMaxRangeDst = 8.0f;
    WeaponDef thrower;
    thrower.weaponType = 3;
    thrower.primaryProjectile = &arc;
    projectileDef bullet;
    bullet.travelDistance = 40.0f;
    WeaponDef rifle;
    rifle.weaponType = 3;
    rifle.primaryProjectile = &bullet;
    struct Case {
        const char* name;
        const WeaponDef* weapon;
        int32_t mode;
        float d;
        int32_t result;
        float distance;
        float towardSign; // +1 toward the point, -1 away
    } cases[] = {
        // Without a weapon the reach is the detection range 10: band [4, 10.5].
        {"bare far", nullptr, Actor::ModeGround, 20.0f, 1, 10.0f, 1.0f},
        {"bare inside", nullptr, Actor::ModeGround, 6.0f, -1, 6.0f, 1.0f},
        {"bare too close", nullptr, Actor::ModeGround, 2.0f, 1, 4.5f, -1.0f},
        {"hovering halves the reach", nullptr, Actor::ModeHover, 6.0f, 1, 5.0f, 1.0f},
        {"melee selectors", &melee, Actor::ModeGround, 3.0f, 1, 1.5f, 1.0f},
        {"ballistic projectile", &thrower, Actor::ModeGround, 9.0f, 1, 7.5f, 1.0f},
        // Half the travel distance, 20: band [4, 20.5].
        {"rifle inside", &rifle, Actor::ModeGround, 15.0f, -1, 15.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc.Place({0, 0, 0});
        npc.SetMoveMode(c.mode);
        npc.currentWeapon = c.weapon;
        Vec3 direction;
        float distance = 0.0f;
        EXPECT_EQ(npc.EngageBand({c.d, 0, 0}, direction, distance), c.result);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        EXPECT_NEAR(direction.x, c.towardSign, 1e-5f);
        npc.SetMoveMode(Actor::ModeGround);
    }
    npc.currentWeapon = nullptr;
}

// Wandering aims at a point on the circle around homePosition, which Place sets. Fleeing without a
// threat has nothing to run from and finishes the action.
TEST_F(AICharacterMoveTest, WanderPicksAPointOnThePatrolCircleAndFleeingNeedsAThreat) {
    npc.Place({2.0f, 3.0f, 0});
    npc.own.patrolRadius = 5.0f;
    npc.goalKind = AICharacter::GoalWander;
    npc.SetMoveAction(AICharacter::MoveStand);
    npc.UpdateGoal();
    EXPECT_NEAR(HorizontalDistance(npc.goalPoint, npc.homePosition), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(npc.arrivalRadius, 1.0f);

    npc.goalKind = AICharacter::GoalFlee;
    npc.UpdateGoal();
    EXPECT_TRUE(npc.moveActionDone);
    MoveNpc threat{machine};
    npc.threat = &threat;
    npc.threatPosition = {2.0f, 6.0f, 0};
    npc.UpdateGoal();
    // Fleeing makes the threat's own position the goal with a radius of 12. The NPC stands 3 away,
    // well inside, and a goal inside its radius is one to back away from.
    EXPECT_FLOAT_EQ(npc.arrivalRadius, 12.0f);
    EXPECT_FLOAT_EQ(npc.goalPoint.y, 6.0f);
    npc.threat = nullptr;
}

// The goal stays on the target and the radius carries the wanted distance. Inside the band the
// radius equals the current distance, for example 6 at 6, so the NPC has already arrived and
// moveFlag is false.
TEST_F(AICharacterMoveTest, ChaseKeepsToTheBandOfTheWeapon) {
    MoveNpc target{machine};
    WeaponDef melee;
    melee.weaponType = 0;
    melee.minAttackRangeOfSelectors = 1.0f;
    melee.maxAttackRangeOfSelectors = 2.0f;
    struct Case {
        const char* name;
        const WeaponDef* weapon;
        float d;
        float radius;
        bool flag;
    } cases[] = {
        // Bare hands: band [4, 10.5], moved inside it to 4.0 of the target.
        {"bare far", nullptr, 20.0f, 4.0f, true},
        {"bare inside stands", nullptr, 6.0f, 6.0f, false},
        {"bare too close backs off", nullptr, 2.0f, 4.0f, true},
        // Melee: the band is [distance - 1, distance] of the wanted distance itself.
        {"melee far", &melee, 6.0f, 1.5f, true},
        {"melee inside stands", &melee, 1.5f, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc.Place({0, 0, 0});
        npc.currentWeapon = c.weapon;
        npc.target = &target;
        npc.goalKind = AICharacter::GoalTarget;
        npc.goingToLastSeen = false;
        npc.lineOfSightMs = 1000; // no sight probe this frame
        // The target's position is written directly; the target itself is never placed, so the
        // rows depend on targetPosition alone.
        npc.targetPosition = {0, -c.d, 0};
        npc.UpdateGoal();
        EXPECT_NEAR(npc.arrivalRadius, c.radius, 1e-4f);
        EXPECT_EQ(npc.moveFlag, c.flag);
        EXPECT_FLOAT_EQ(npc.goalPoint.y, -c.d);
    }
    npc.currentWeapon = nullptr;
    npc.target = nullptr;
}

// Changing the action stops a walk during a short pause but leaves it during a longer one. 300 and
// 600 lie on either side of the limit without fixing its exact value.
TEST_F(AICharacterMoveTest, ShortPauseStopsTheWalkWhenTheActionChanges) {
    for (int32_t pause : {300, 600}) {
        SCOPED_TRACE(pause);
        npc.Enter("Walk");
        npc.pauseMs = pause;
        npc.SetMoveAction(AICharacter::MoveStand);
        EXPECT_STREQ(npc.StateName(), pause < 500 ? "Idle" : "Walk");
    }
}

// MoveWait stays unfinished while the current state is Fall or Hurt and finishes at once in Idle,
// so no new action is chosen in the middle of a fall.
TEST_F(AICharacterMoveTest, WaitsOutUncontrolledAndHurtStates) {
    for (const char* state : {"Fall", "Hurt", "Idle"}) {
        SCOPED_TRACE(state);
        npc.Enter(state);
        npc.SetMoveAction(AICharacter::MoveWait);
        npc.UpdateMoveAction();
        EXPECT_EQ(npc.moveActionDone, std::string(state) == "Idle");
    }
}

// Forty obstacle hits take the score to its ceiling, where it must stay instead of overflowing
// into negative values. One free move then halves it rather than clearing it.
TEST_F(AICharacterMoveTest, StuckScoreSaturatesAgainstAWallAndHalvesWhenFree) {
    for (int i = 0; i < 40; ++i) npc.OnMoveBlocked(false, true);
    EXPECT_EQ(npc.stuckScore, INT32_MAX);
    npc.OnMoveBlocked(false, false);
    EXPECT_EQ(npc.stuckScore, INT32_MAX / 2);
}

TEST_F(AICharacterMoveTest, ABlockedRunTellsTheController) {
    ground_fixture::RecordingController recorder(&npc);
    for (const char* state : {"Walk", "Sprint"}) {
        SCOPED_TRACE(state);
        recorder.events.clear();
        npc.Enter(state);
        // A free move first ends any run of blocked moves, so both states meet the blocked one
        // with the same count.
        npc.OnMoveBlocked(false, false);
        npc.OnMoveBlocked(true, false);
        EXPECT_EQ(recorder.Sent(23), std::string(state) == "Sprint");
    }
}

// Fifteen blocked moves in a row change nothing and the sixteenth is a give-up, so the fifth comes
// after 80. OnMoveBlocked is called directly, so no frame runs down the pause of the give-up
// before.
TEST_F(AICharacterMoveTest, FiveGiveUpsKill) {
    // The registries a level load makes; the World deletes them when it goes.
    if (!CampsiteRegistry::GetInstance()) new CampsiteRegistry();
    if (!LostRoomRegistry::GetInstance()) new LostRoomRegistry();
    // Must exist before the fifth give-up, which puts the NPC into its destroyQueue.
    World world;
    npc.Place({0, 0, 0});
    for (int giveUp = 1; giveUp <= 5; ++giveUp) {
        SCOPED_TRACE(giveUp);
        // A give-up takes more than 15 blocked moves, also while the last one still waits.
        for (int i = 0; i < 15; ++i) npc.OnMoveBlocked(true, false);
        EXPECT_EQ(npc.stuckCount, giveUp - 1);
        npc.OnMoveBlocked(true, false);
        EXPECT_EQ(npc.stuckCount, giveUp);
        EXPECT_EQ(npc.IsDead() || npc.IsDying(), giveUp == 5);
        if (giveUp == 1) {
            EXPECT_TRUE(npc.blocked);
            EXPECT_EQ(npc.pauseMs, 2000);
            EXPECT_EQ(npc.ai.subState, 1); // the behaviour is asked to turn back
        }
    }
    EXPECT_FALSE(npc.IsEnabled());
    EXPECT_NE(npc.GetFlags() & 0x40, 0u); // hidden
    // An assertion, because the next line reads the first entry.
    ASSERT_EQ(world.destroyQueue.size(), 1u);
    EXPECT_EQ(world.destroyQueue[0], &npc);
    // The NPC is a member of the fixture; if it stayed queued, the World could delete it a second
    // time.
    world.destroyQueue.clear(); // the test owns the character
    // A free move in between starts the count again.
    MoveNpc other{machine};
    // Sixteen blocked moves in all, but the free one splits them into 15 and 1, so no give-up is
    // counted.
    for (int i = 0; i < 15; ++i) other.OnMoveBlocked(true, false);
    other.OnMoveBlocked(false, false);
    other.OnMoveBlocked(true, false);
    EXPECT_EQ(other.stuckCount, 0);
    EXPECT_EQ(other.blockedCount, 1);
}

// A thin wall across the way south, 2 units ahead, 10 wide.
class ThinWallTest : public ::testing::Test {
protected:
    ThinWallTest() { RandomSeed(11); }

    // Walks south at the wall in small steps, which bring the body up against it, in the
    // probe's reach, until the wall's contact starts a detour.
    void WalkIntoTheWall() {
        // Sixty frames of 0.05 cover at most 3 units: enough to reach the wall at 2, too few to
        // reach the goal at 6. The radius of 0.2 and the flag are the values a detour has to save.
        npc.Place({0, 0, 0});
        npc.goalKind = AICharacter::GoalStored;
        npc.MoveTo({0, -6.0f, 0}, 0.2f, true, 0.0f, false);
        npc.ChooseNextMoveAction();
        int frames = 0;
        while (!npc.detourActive && frames++ < 60) npc.Frame(0.05f);
    }

    GroundLevel level{FlatGround(), Block(-2.0f, 3.0f, 0.1f)};
    MoveMachine machine;
    MoveNpc npc{machine};
};

// The detour replaces the goal for a while, so the goal's radius and flag are saved. A second
// contact during the detour must not save again, or the detour's own radius would overwrite the
// 0.2.
TEST_F(ThinWallTest, WalkingIntoTheWallDetoursAlongIt) {
    WalkIntoTheWall();
    ASSERT_TRUE(npc.detourActive);
    EXPECT_GT(npc.Position().y, -2.0f); // stopped in front of the wall
    // Two units along the wall, not through it.
    EXPECT_NEAR(std::fabs(npc.detourPoint.x - npc.Position().x), 2.0f, 0.05f);
    EXPECT_NEAR(npc.detourPoint.y, npc.Position().y, 0.05f);
    const bool side = npc.detourSide;
    const float sign = npc.detourPoint.x > npc.Position().x ? 1.0f : -1.0f;
    EXPECT_FLOAT_EQ(npc.savedRadius, 0.2f);
    EXPECT_TRUE(npc.savedMoveFlag);
    // While the detour's time runs the next wall contact keeps the side, and the goal's radius
    // stays saved for the detour's end.
    npc.moveAction = AICharacter::MoveWalk;
    npc.OnMoveBlocked(false, true);
    EXPECT_EQ(npc.detourSide, side);
    EXPECT_EQ(npc.detourPoint.x > npc.Position().x ? 1.0f : -1.0f, sign);
    EXPECT_FLOAT_EQ(npc.savedRadius, 0.2f);
}

// Touching the wall is not enough: the move must have been blocked or have hit an obstacle. Either
// one alone starts a detour.
TEST_F(ThinWallTest, OnlyABlockedOrDeflectedMoveDetoursAlongTheWall) {
    WalkIntoTheWall();
    ASSERT_TRUE(npc.detourActive); // the wall's contact is the last one the capsule reported
    struct Case {
        bool moveBlocked, hitObstacle, detours;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moveBlocked << c.hitObstacle);
        // The detour has run out; the character walks on, still facing the wall up close.
        npc.detourActive = false;
        npc.detourMs = 0;
        npc.blockedCount = 0;
        npc.moveAction = AICharacter::MoveWalk;
        npc.OnMoveBlocked(c.moveBlocked, c.hitObstacle);
        EXPECT_EQ(npc.detourActive, c.detours);
    }
}

// While the target is in sight the chase follows it; once it is hidden the goal stays at the last
// sighting. The target moves on to -4 and -5, but the goal remains at y = -1 with a radius of 0.5.
TEST_F(ThinWallTest, ChaseGoesToWhereTheTargetWasLastSeen) {
    MoveNpc target{machine};
    npc.Place({0, 0, 0});
    npc.target = &target;
    npc.goalKind = AICharacter::GoalTarget;
    struct Step {
        Vec3 at;
        bool visible;
        bool goingToLastSeen;
    } steps[] = {
        {{1.0f, -1.0f, 0}, true, false}, // this side of the wall
        {{1.0f, -4.0f, 0}, false, true}, // gone behind it
        {{1.0f, -5.0f, 0}, false, true}, // still hidden: keeps going to the last sighting
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at.y);
        target.Place(s.at);
        npc.targetPosition = s.at;
        // An expired timer forces a sight probe in this very update, which then sets a new wait of
        // 100 to 299 ms.
        npc.lineOfSightMs = 0;
        npc.UpdateGoal();
        EXPECT_EQ(npc.targetVisible, s.visible);
        EXPECT_EQ(npc.goingToLastSeen, s.goingToLastSeen);
        EXPECT_GE(npc.lineOfSightMs, 100);
        EXPECT_LT(npc.lineOfSightMs, 300);
    }
    EXPECT_FLOAT_EQ(npc.lastSeenPosition.y, -1.0f);
    EXPECT_FLOAT_EQ(npc.goalPoint.y, -1.0f);
    EXPECT_FLOAT_EQ(npc.arrivalRadius, 0.5f);

    // A dead target ends the chase even though a last sighting is still stored.
    target.Die(Actor::DieByState);
    npc.UpdateGoal();
    EXPECT_TRUE(npc.moveActionDone);
    npc.target = nullptr;
}

} // namespace
