// The behaviour controller: what makes an idle NPC enter danger by its stance and the
// preferred target, when danger ends, the danger flags and the flying effect, the player's
// lock noticed after a second in view, following and walking to a vehicle, and cover release.
#include "game/ai/NpcAiController.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/objects/CoverSegment.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/ai/NpcAiFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace npc_ai;
using C = NpcAiController;

namespace {

// Shared by the guard's definition and the rows of the stance table, so the boundary cases stay on
// the radius if the value changes.
constexpr float Vital = 10.0f;

// Tests set perception results by hand, call guard.ai.Update() and read the controller's fields.
// No update moves a character: positions change only when a test sets a transform, and one Update
// is 40 ms. The references stay valid while guards are added, because the vector holds pointers
// and the Guard objects themselves do not move.
class NpcAiControllerTest : public NpcAiTest {
protected:
    // A guard at the origin, home there, with the other three characters as its targets.
    NpcAiControllerTest()
        : guard(Add({})), enemy(Add({0.0f, 20.0f, 0.0f})), prey(Add({0.0f, 30.0f, 0.0f})) {
        guard.def.vitalRadius = Vital;
        guard.def.dangerRadius = 15.0f;
        guard.def.dangerAiTimer = 5000;
    }
    // Writes the definition before Init, which reads it. Calling it again on a guard already in
    // danger starts the controller over from idle; the tests that loop over cases depend on that
    // to see danger entered afresh.
    void Start(int32_t stance, int32_t dangerAi) {
        guard.def.stance = stance;
        guard.def.dangerAi = dangerAi;
        guard.Start();
    }
    // The guard sees enemy as its target, standing at distance from home.
    void Target(float distance) {
        // The target's position is a field apart from the enemy's transform. With distance 50 the
        // enemy still stands at y = 20, while the controller's distance checks see 50.
        guard.target = &enemy;
        guard.seenEnemies = {&enemy};
        guard.targetPosition = {0.0f, distance, 0.0f};
    }

    Guard& guard;
    Guard& enemy;
    Guard& prey;
};

} // namespace

TEST_F(NpcAiControllerTest, TheStanceDecidesWhatStartsDangerAndAPreferredTargetAlwaysDoes) {
    // The distance is applied just for ATarget and DeadTarget. In the Threat rows the enemy counts
    // where it stands, 20 from home and so outside the vital radius of 10, and danger still
    // starts.
    enum Who { None, ATarget, Threat, DeadTarget };
    const struct {
        const char* what;
        int32_t stance;
        int32_t dangerAi;
        Who who;
        float distance; // of the target from home
        bool preferred;
        bool danger;
        int32_t kind;
    } cases[] = {
        {"stance 0, a target", C::StanceTarget, 1, ATarget, 50.0f, false, true, 1},
        {"stance 0, a dead target", C::StanceTarget, 1, DeadTarget, 50.0f, false, false, 1},
        {"stance 1, only a target", C::StanceThreat, 1, ATarget, 1.0f, false, false, 1},
        {"stance 1, a threat", C::StanceThreat, 1, Threat, 50.0f, false, true, 1},
        {"stance 2, target on the vital radius", C::StanceGuard, 3, ATarget, Vital, false, true, 3},
        {"stance 2, target just outside", C::StanceGuard, 3, ATarget, Vital + 0.01f, false, false,
         3},
        {"stance 2, outside, a preferred target", C::StanceGuard, 3, ATarget, Vital + 0.01f, true,
         true, 3},
        {"stance 2, a threat far away", C::StanceGuard, 3, Threat, 50.0f, false, true, 3},
        {"a preferred target under danger 6", C::StanceGuard, 6, None, 0.0f, true, true, 2},
        {"a preferred target under danger 7", C::StanceThreat, 7, None, 0.0f, true, true, 2},
        {"a target under danger 6", C::StanceTarget, 6, ATarget, 0.0f, false, true, 6},
        {"nothing", C::StanceTarget, 1, None, 0.0f, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The guard and enemy are reused by all rows, so a target, threat, preference or death
        // left from one row would decide the next.
        guard.target = nullptr;
        guard.threat = nullptr;
        guard.preferredTarget = nullptr;
        enemy.dead = false;
        Start(c.stance, c.dangerAi);
        // Cleared after Start, so the kind checked below must have been written by Update. Rows
        // that stay idle expect it too: the kind is chosen whether or not danger starts. A
        // preferred target turns kinds 6 and 7 into 2 but leaves 3 as it is.
        guard.ai.dangerKind = 0;
        if (c.who != None && c.who != Threat) Target(c.distance);
        // Must follow Target: the guard has a target and a seen enemy as in the first row, and
        // death alone makes the difference.
        if (c.who == DeadTarget) enemy.dead = true;
        if (c.who == Threat) guard.threat = &enemy;
        if (c.preferred) guard.preferredTarget = &prey;
        guard.ai.Update();
        EXPECT_EQ(guard.ai.state, c.danger ? C::StateDanger : C::StateIdle);
        EXPECT_EQ(guard.ai.enteredDanger, c.danger ? 1 : 0);
        EXPECT_EQ(guard.ai.dangerKind, c.kind);
    }
}

TEST_F(NpcAiControllerTest, DangerFlagsLastOneUpdateAndEnteringRemembersWhereItStarted) {
    Start(C::StanceTarget, 1);
    // Moved after Start, so home stays at the origin and the recorded danger start, y = 2, can't
    // be mistaken for it.
    guard.MoveTo({1.0f, 2.0f, 0.0f});
    Target(5.0f);
    guard.ai.Update();
    EXPECT_EQ(guard.ai.enteredDanger, 1);
    EXPECT_EQ(guard.ai.dangerStartPosition.y, 2.0f);
    EXPECT_EQ(guard.ai.dangerTimeLimitMs, 5000);
    EXPECT_EQ(guard.goalKind, 2);
    guard.ai.Update();
    EXPECT_EQ(guard.ai.enteredDanger, 0);
    // Two updates have run but one step of 40 ms is counted: the update that enters danger leaves
    // the elapsed time at zero.
    EXPECT_EQ(guard.ai.dangerElapsedMs, 40);

    // Both must go, as either one keeps this kind of danger alive.
    guard.target = nullptr;
    guard.seenEnemies.clear();
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
    EXPECT_EQ(guard.ai.leftDanger, 1);
    EXPECT_EQ(guard.ai.dangerElapsedMs, 0);
    EXPECT_EQ(guard.threat, nullptr);
    EXPECT_EQ(guard.moveAction, 1);
    guard.ai.Update();
    EXPECT_EQ(guard.ai.leftDanger, 0);
}

TEST_F(NpcAiControllerTest, HuntingDangerTakesTheNearestSeenEnemyAsThreat) {
    for (int32_t kind : {C::DangerHuntNearest, C::DangerHuntNearestAway}) {
        SCOPED_TRACE(kind);
        Start(C::StanceTarget, kind);
        // Without this the second pass could succeed on the threat left by the first.
        guard.threat = nullptr;
        Target(5.0f);
        // The farther one comes first (30 against 20 from the guard), so taking the first entry of
        // the list would give the wrong threat.
        guard.seenEnemies = {&prey, &enemy}; // enemy is the nearer
        guard.ai.Update();
        ASSERT_EQ(guard.ai.state, C::StateDanger);
        EXPECT_EQ(guard.threat, &enemy);
        EXPECT_EQ(guard.goalKind, kind == C::DangerHuntNearest ? 2 : 3);
    }
}

TEST_F(NpcAiControllerTest, OpenEndedDangerEndsOnlyWithoutEnemiesAndTarget) {
    for (int32_t kind : {0, 1, 3, 4, 5}) {
        SCOPED_TRACE(kind);
        Start(C::StanceTarget, kind);
        Target(100.0f); // far beyond the danger radius
        guard.ai.Update();
        ASSERT_EQ(guard.ai.state, C::StateDanger);
        // Far past any limit that could apply: for kind 1 this is 10 x 5000 = 50000 ms. Together
        // with a target at 100, against a danger radius of 15, it shows that neither time nor
        // distance ends these kinds.
        guard.ai.dangerElapsedMs = 10 * guard.ai.dangerTimeLimitMs;
        guard.ai.Update();
        EXPECT_EQ(guard.ai.state, C::StateDanger) << "a target keeps it";
        guard.target = nullptr;
        guard.ai.Update();
        EXPECT_EQ(guard.ai.state, C::StateDanger) << "a seen enemy keeps it";
        guard.seenEnemies.clear();
        guard.ai.Update();
        EXPECT_EQ(guard.ai.state, C::StateIdle);
    }
}

TEST_F(NpcAiControllerTest, TimedDangerEndsAtItsLimit) {
    // Kind 8 draws a limit of its own from its flying times: kind 6 keeps the definition's.
    Start(C::StanceTarget, C::DangerHuntNearest);
    Target(1.0f);
    guard.ai.Update();
    // 4959 + 40 = 4999 is still under the limit of 5000. The next update adds its step after the
    // check and reaches 5039, which the one after that finds. The target and the seen enemy stay
    // in place, so time alone ends this danger.
    guard.ai.dangerElapsedMs = 5000 - 41;
    guard.ai.Update(); // 4999 after this step
    EXPECT_EQ(guard.ai.state, C::StateDanger);
    guard.ai.Update(); // 5000 is checked on the next one
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
}

TEST_F(NpcAiControllerTest, PreyDangerEndsBeyondTheDangerRadiusAndWalksHome) {
    Start(C::StanceGuard, C::DangerHuntNearest);
    // With stance 2 and no target, the preference alone starts danger, and it replaces the hunting
    // kind of the definition with the prey chase.
    guard.preferredTarget = &prey;
    guard.ai.Update();
    ASSERT_EQ(guard.ai.dangerKind, C::DangerPreyChase);
    // Tells the two ways of measuring apart: from the guard at x = 4 a target at y = 15 is about
    // 15.5 away and would end the danger, while from home it is exactly 15 and does not.
    guard.MoveTo({4.0f, 0.0f, 0.0f}); // chasing; home stays at the origin
    Target(15.0f);
    guard.ai.dangerElapsedMs = 1000000; // no time limit for this kind
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateDanger) << "on the danger radius";
    guard.targetPosition.y = 15.01f;
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
    // The goal is home at the origin, not the guard's own place at x = 4.
    EXPECT_EQ(guard.goalPoint.x, 0.0f);
    EXPECT_EQ(guard.goalPoint.y, 0.0f);
    EXPECT_EQ(guard.arrivalRadius, 1.0f);
    EXPECT_TRUE(guard.moveFlag);
    EXPECT_EQ(guard.moveAction, 5);
}

TEST_F(NpcAiControllerTest, AnAirborneFlyerNeverLeavesDanger) {
    Start(C::StanceTarget, C::DangerFlying);
    Target(1.0f);
    guard.ai.Update();
    guard.target = nullptr;
    guard.seenEnemies.clear();
    // The target and the seen enemies are gone, which would end danger on the ground. The flight
    // stage is now the one thing that holds it.
    guard.flightStage = 3;
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateDanger);
    guard.flightStage = 1; // landed
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
}

TEST_F(NpcAiControllerTest, TheFlyingEffectIsSpawnedOnceOnEnteringDangerAndRemovedOnLeaving) {
    // The manager is not handed to the guard, yet its live count shows what the controller spawns.
    // It must exist before danger is entered.
    EffectManager effects;
    Effect wings;
    guard.def.flyingEffect = &wings;
    Start(C::StanceTarget, C::DangerFlying);
    Target(1.0f);
    guard.ai.Update();
    ASSERT_NE(guard.attachedEffect, nullptr);
    EXPECT_EQ(guard.attachedEffect->def, &wings);
    EXPECT_EQ(effects.GetLiveCount(), 1);
    // Setting the current state again must not run the entry steps, or a second effect would be
    // spawned and the count would be 2.
    guard.ai.SetState(C::StateDanger); // already in danger: nothing new
    guard.ai.Update();
    EXPECT_EQ(effects.GetLiveCount(), 1);

    guard.target = nullptr;
    guard.seenEnemies.clear();
    guard.ai.Update();
    EXPECT_EQ(guard.attachedEffect, nullptr);
    EXPECT_EQ(effects.GetLiveCount(), 0);

    // Changed without another Start: the test relies on Update taking the kind from the definition
    // as it stands.
    guard.def.dangerAi = 1; // another kind flies without it
    Target(1.0f);
    guard.ai.Update();
    EXPECT_EQ(guard.attachedEffect, nullptr);
}

TEST_F(NpcAiControllerTest, ALockIsNoticedOnTheFirstUpdatePastOneSecondInView) {
    PlayerController controller(nullptr);
    guard.def.detectionRange = 30.0f;
    guard.def.detectionCos = 0.5f;
    guard.def.aimingDetected = true;
    // Under this stance a threat is needed for danger, so the guard stays idle while the lock time
    // adds up.
    Start(C::StanceThreat, 1);
    guard.viewDirection = {1.0f, 0.0f, 0.0f};
    hero->SetTransform({10.0f, 1.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    controller.lockTarget = &guard;
    // The limit itself is not enough: at exactly 1000 ms there is no threat yet, and the 26th
    // update, at 1040, sets it.
    for (int i = 0; i < 25; ++i) guard.ai.Update(); // 25 x 40 = 1000 ms
    EXPECT_EQ(guard.ai.aimedAtMs, 1000);
    EXPECT_EQ(guard.threat, nullptr);
    // A nonzero wait, to show that noticing the lock cuts it to zero.
    guard.perceptionWait = 7;
    guard.ai.Update();
    EXPECT_EQ(guard.threat, hero.get());
    EXPECT_EQ(guard.perceptionWait, 0);
    EXPECT_EQ(guard.ai.aimedAtMs, 0);
}

TEST_F(NpcAiControllerTest, TheLockCountStartsOverWhenLostOrNotToBeNoticed) {
    PlayerController controller(nullptr);
    guard.def.detectionRange = 30.0f;
    guard.def.detectionCos = 0.5f;
    // The sight cone is long and narrow, the detection cone short and wide, and being in either
    // one is enough. The player at (10, 5) has a cosine of about 0.89, so only detection holds
    // him; at (90, 1) only sight does; at (90, 30) the cosine is about 0.95 and neither does.
    guard.def.sightRange = 100.0f;
    guard.def.sightCos = 0.99f;
    Start(C::StanceThreat, 1);
    guard.viewDirection = {1.0f, 0.0f, 0.0f};
    const struct {
        const char* what;
        Vec3 player;
        bool locked;
        bool friendly;
        int32_t after;
    } cases[] = {
        {"in the detection cone", {10.0f, 5.0f, 0.0f}, true, false, 80},
        {"beyond the detection range, in the sight cone", {90.0f, 1.0f, 0.0f}, true, false, 80},
        {"beyond the detection range, outside the sight cone",
         {90.0f, 30.0f, 0.0f},
         true,
         false,
         0},
        {"behind", {-10.0f, 0.0f, 0.0f}, true, false, 0},
        {"not locked", {10.0f, 0.0f, 0.0f}, false, false, 0},
        {"a friend of the player", {10.0f, 0.0f, 0.0f}, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 40 separates the outcomes: a counted step gives 80, a count that starts
        // over gives 0.
        guard.ai.aimedAtMs = 40;
        hero->SetTransform(c.player, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        controller.lockTarget = c.locked ? &guard : nullptr;
        // Relations are kept by definition index; clearing them first keeps a friend mark from
        // reaching a row that doesn't ask for it.
        guard.def.relations.Reset(0);
        if (c.friendly)
            guard.def.relations.Mark(hero->def.GetDefinitionIndex(), RelationTable::FriendFire);
        guard.ai.Update();
        EXPECT_EQ(guard.ai.aimedAtMs, c.after);
    }
    guard.ai.aimedAtMs = 990;
    hero->SetTransform({10.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    controller.lockTarget = &guard;
    guard.ai.Update();
    EXPECT_EQ(guard.ai.aimedAtMs, 0);
    EXPECT_EQ(guard.threat, nullptr) << "without AimingDetected nothing is noticed";
}

TEST_F(NpcAiControllerTest, FollowingApproachesStopsInRangeAndStartsOverWhenLeftBehind) {
    Start(C::StanceTarget, 1);
    guard.ai.SetFollowTarget(&enemy, -1);
    EXPECT_EQ(guard.ai.state, C::StateFollow);
    EXPECT_EQ(guard.ai.followRange, 3.0f);
    for (int i = 0; i < 5; ++i) guard.ai.Update();
    EXPECT_EQ(guard.goalPoint.y, 20.0f);
    EXPECT_EQ(guard.arrivalRadius, 3.0f);
    EXPECT_NE(guard.ai.subState, C::SubStateArrived) << "20 away";

    guard.MoveTo({0.0f, 17.0f, 0.0f}); // exactly in range
    // Arriving may take several updates; the bound makes a failure end the loop instead of hanging
    // the test.
    for (int i = 0; i < 50 && guard.ai.subState != C::SubStateArrived; ++i) guard.ai.Update();
    EXPECT_EQ(guard.ai.subState, C::SubStateArrived);
    EXPECT_EQ(guard.moveAction, 1);
    guard.ai.Update();
    EXPECT_EQ(guard.ai.subState, C::SubStateArrived) << "it stays while in range";

    // Level distance is still 3, so it is the height that counts: the square root of 9 + 0.25 is
    // about 3.04, just out of range.
    enemy.MoveTo({0.0f, 20.0f, 0.5f}); // a little more than 3 away
    guard.ai.Update();
    EXPECT_EQ(guard.ai.subState, 0);
    EXPECT_FALSE(guard.moveFlag);
}

TEST_F(NpcAiControllerTest, StoppingToFollowStopsAtOnceAndReturnsToIdle) {
    Start(C::StanceTarget, 1);
    // Facing the enemy (+y), so that following walks at once instead of turning first.
    guard.SetTransform(*guard.GetPosition(), Quat{0.0f, 0.0f, 1.0f, 0.0f}, Vec3{1.0f, 1.0f, 1.0f});
    guard.ai.SetFollowTarget(&enemy, -1);
    guard.ai.Update();
    EXPECT_EQ(guard.moveAction, 5);
    // No Update follows before the checks: the call itself has to stop the walk and change the
    // state.
    guard.ai.SetFollowTarget(nullptr, -1);
    EXPECT_EQ(guard.ai.state, C::StateIdle);
    EXPECT_EQ(guard.ai.followTarget, nullptr);
    EXPECT_EQ(guard.moveAction, 1);
    EXPECT_FALSE(guard.moveActionDone);
    guard.ai.followTarget = nullptr;
    // Written directly, because SetFollowTarget with null would go to idle. Update has to cope
    // with a follow state that has no target, and leaves the state alone.
    guard.ai.state = C::StateFollow; // a target that went away
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateFollow);
}

TEST_F(NpcAiControllerTest, ADriverWalksToTheVehicleAndGetsOnWithinItsRadius) {
    Vehicle car;
    car.SetTransform({0.0f, 10.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    // Needed before StartDriving, which takes the body's radius as the follow range.
    car.capsuleBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, 0u);
    car.capsuleBody->radius = 2.0f;
    Start(C::StanceTarget, 1);
    guard.ai.StartDriving(&car);
    EXPECT_EQ(guard.ai.state, C::StateStartDriving);
    EXPECT_EQ(guard.ai.followRange, 2.0f);
    EXPECT_EQ(guard.ai.followSlot, -1);
    for (int i = 0; i < 5; ++i) guard.ai.Update();
    EXPECT_EQ(guard.ridden, nullptr) << "still 10 away";
    // Exactly 2 from the vehicle, so the radius itself is close enough to get on.
    guard.MoveTo({0.0f, 8.0f, 0.0f});
    for (int i = 0; i < 50 && guard.ridden == nullptr; ++i) guard.ai.Update();
    EXPECT_EQ(guard.ridden, &car);
    EXPECT_EQ(guard.ai.vehicleToMount, nullptr);
    EXPECT_EQ(guard.ai.followTarget, nullptr);
    EXPECT_EQ(guard.ai.state, C::StateStartDriving);
    // The car is local to this test and is destroyed before the fixture's guard, which must not go
    // on riding it.
    guard.Dismount();
}

TEST_F(NpcAiControllerTest, AConvoyDriverInDangerTakesItsVehicleOutOfTheConvoyUnlessItHunts) {
    world.Init();
    GroupManager& groups = *world.GetGroupManager();
    Vehicle car;
    guard.isDriver = true;
    guard.def.driverAi = 2;
    for (int32_t kind : {1, C::DangerHuntNearest, C::DangerHuntNearestAway}) {
        SCOPED_TRACE(kind);
        groups.AddMember(0, &car);
        Start(C::StanceTarget, kind);
        // Set by hand in place of mounting, and after Start, so the vehicle is there when SetState
        // enters danger.
        guard.ridden = &car;
        guard.ai.SetState(C::StateDanger);
        EXPECT_EQ(groups.IsMember(&car), kind != 1);
        // The hunting kinds leave the car in its group, so it is taken out here before the next
        // pass adds it again and before the car is destroyed.
        groups.Forget(&car);
        guard.ridden = nullptr;
    }
}

TEST_F(NpcAiControllerTest, EveryStateChangeGivesUpTheCoverAndItsPoint) {
    Start(C::StanceTarget, 1);
    CoverSegment point;
    // Marks the point as taken; the state change has to set it back to 1 as well as drop the
    // pointer, or the point would stay unavailable.
    point.active = 0;
    guard.ai.coverPoint = &point;
    guard.coverSource = &enemy;
    guard.SetMoveMode(Actor::ModeCover);
    guard.ai.SetState(C::StateRoute);
    EXPECT_EQ(point.active, 1);
    EXPECT_EQ(guard.ai.coverPoint, nullptr);
    EXPECT_EQ(guard.GetMoveMode(), Actor::ModeGround);
    EXPECT_EQ(guard.coverSource, nullptr);
    EXPECT_EQ(guard.goalKind, 2);
}

TEST_F(NpcAiControllerTest, ResetMakesTheCurrentPlaceHomeAndIdles) {
    Start(C::StanceTarget, 1);
    Target(1.0f);
    guard.ai.Update();
    guard.MoveTo({3.0f, 4.0f, 5.0f});
    // The last Update had set enteredDanger. Reset clears that and reports leaving instead, as an
    // ordinary end of danger does.
    guard.ai.Reset();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
    EXPECT_EQ(guard.ai.homePosition.z, 5.0f);
    EXPECT_EQ(guard.ai.leftDanger, 1) << "leaving danger is still told";
    EXPECT_EQ(guard.ai.enteredDanger, 0);
}

TEST_F(NpcAiControllerTest, NothingRunsForADeadCharacterOrBeforeInit) {
    guard.def.stance = C::StanceTarget;
    Target(1.0f);
    // Start has not been called, although the stance and the live target would otherwise begin
    // danger at once.
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
    guard.Start();
    // Set after Start, so being initialised is no longer what holds the guard back; dying alone
    // must keep it idle.
    guard.dying = true;
    guard.ai.Update();
    EXPECT_EQ(guard.ai.state, C::StateIdle);
}
