// The idle behaviours: the wanderer's small turns far ahead, the patroller's home circle, the
// post that is held within a tolerance and walked back to, the give-up after the return timer,
// the patrol network joined or stood in place of, and the kinds that do nothing.
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/population/ProcNPC.h"
#include "scene/collision/CollisionMath.h"
#include "tests/game/ai/NpcAiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace npc_ai;

namespace {

constexpr float TenDegrees = 0.1745329f;

class NpcIdleTest : public NpcAiTest {
protected:
    NpcIdleTest() : guard(Add({})) {}
    void Start(int32_t idleKind) {
        guard.Start();
        guard.SetIdleKind(idleKind);
    }
    // The guard's heading: the angle of its facing (local -Y) about z.
    float Heading() const {
        Vec3 angles;
        QuaternionToEuler(*guard.GetRotation(), angles);
        return angles.z;
    }
    // The turn from heading to the goal, in (-pi, pi].
    float GoalTurn(float heading) const {
        const Vec3 at = guard.GetNodePosition();
        const float angle = std::atan2(guard.goalPoint.x - at.x, -(guard.goalPoint.y - at.y));
        return std::remainder(angle - heading, 6.2831853f);
    }
    float GoalDistance() const {
        return std::sqrt(collision::DistanceSquared(guard.goalPoint, guard.GetNodePosition()));
    }

    Guard& guard;
};

} // namespace

TEST_F(NpcIdleTest, AWandererTurnsAtMostTenDegreesEveryThreeSecondsTowardAPointFiftyAhead) {
    for (int32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomSeed(seed);
        Start(1);
        const float heading = Heading(); // the walk turns the guard toward each new goal
        guard.ai.Update();
        EXPECT_NEAR(GoalDistance(), 50.0f, 1e-3f);
        EXPECT_LE(std::fabs(GoalTurn(heading)), TenDegrees + 1e-4f);
        EXPECT_EQ(guard.moveAction, 5);
        EXPECT_EQ(guard.ai.timerMs, 3000);
    }
    // The next turn comes only when the 3000 ms are used up: 75 steps of 40 ms.
    RandomSeed(7);
    Start(5);
    guard.ai.Update();
    const Vec3 first = guard.goalPoint;
    for (int step = 0; step < 74; ++step) guard.ai.Update();
    EXPECT_EQ(guard.goalPoint.x, first.x);
    EXPECT_EQ(guard.goalPoint.y, first.y);
    guard.ai.Update();
    EXPECT_NE(guard.goalPoint.x, first.x);
    EXPECT_EQ(guard.ai.timerMs, 3000);
}

TEST_F(NpcIdleTest, AWandererAskedToTurnBackHeadsFiveUnitsTheOtherWay) {
    Start(1);
    guard.ai.RequestTurnBack();
    guard.ai.Update();
    EXPECT_EQ(guard.ai.subState, 0);
    EXPECT_NEAR(guard.goalPoint.x, 0.0f, 1e-4f);
    EXPECT_NEAR(guard.goalPoint.y, 5.0f, 1e-4f); // behind: facing is -Y
}

TEST_F(NpcIdleTest, APatrollerWalksToPointsOnItsHomeCircle) {
    for (const float radius : {0.0f, 6.0f}) {
        SCOPED_TRACE(radius);
        guard.def.patrolRadius = radius;
        Start(3);
        for (int leg = 0; leg < 3; ++leg) {
            guard.moveFlag = false;
            guard.ai.subState = 0;
            guard.ai.Update();
            EXPECT_EQ(guard.ai.subState, 2);
            EXPECT_EQ(guard.moveAction, 5);
            EXPECT_NEAR(GoalDistance(), radius, 1e-4f);
        }
    }
}

TEST_F(NpcIdleTest, HoldPostKeepsWithinTheToleranceAndWalksBackAndSnapsBeyondIt) {
    const struct {
        float push;
        bool walksBack;
    } cases[] = {{0.00004f, false}, {0.1f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.push);
        guard.MoveTo({2.0f, 3.0f, 0.0f});
        Start(4);
        guard.StopMoving();
        guard.SetMoveAction(1);
        guard.ai.Update(); // takes the post
        ASSERT_EQ(guard.ai.subState, 1);
        EXPECT_EQ(guard.ai.homePosition.x, 2.0f);
        guard.MoveTo({2.0f + c.push, 3.0f, 0.0f});
        guard.ai.Update();
        EXPECT_EQ(guard.moveAction, c.walksBack ? 5 : 1);
        if (!c.walksBack) continue;
        EXPECT_EQ(guard.ai.returnTimerMs, 10000);
        EXPECT_EQ(guard.goalPoint.x, 2.0f);
        // Within the arrival radius the walk (after turning toward home) ends soon, and the
        // character is set exactly on its post.
        for (int step = 0; step < 20 && guard.ai.subState != 0; ++step) guard.ai.Update();
        EXPECT_EQ(guard.moveAction, 1);
        EXPECT_EQ(guard.GetPosition()->x, 2.0f);
        EXPECT_EQ(guard.GetPosition()->y, 3.0f);
        EXPECT_EQ(guard.GetRotation()->z, 0.0f) << "the turn toward home is undone";
        EXPECT_EQ(guard.GetRotation()->w, 1.0f);
        EXPECT_EQ(guard.ai.subState, 0);
    }
}

TEST_F(NpcIdleTest, HoldPostGivesUpAfterTenSecondsForItsCantReturnKind) {
    Start(4);
    guard.cantReturnIdle = 1;
    guard.StopMoving();
    guard.SetMoveAction(1);
    guard.ai.Update();
    guard.MoveTo({30.0f, 0.0f, 0.0f}); // pushed far; nothing walks it in this world
    guard.ai.Update();
    ASSERT_EQ(guard.moveAction, 5);
    int steps = 0;
    while (guard.idleKind == 4 && steps < 1000) {
        guard.moveActionDone = false; // still on its way
        guard.ai.Update();
        ++steps;
    }
    EXPECT_EQ(guard.idleKind, 1);
    EXPECT_EQ(steps, 250); // 10000 ms in steps of 40
}

TEST_F(NpcIdleTest, ThePatrolNetworkIsJoinedAtTheNearestNodeAndWithoutOneTheCharacterStands) {
    ProcNPC source;
    guard.patrolPath = &source;
    guard.MoveTo({9.0f, 0.0f, 0.0f});
    Start(6);
    guard.SetMoveAction(5);
    guard.moveActionDone = true;
    guard.ai.Update();
    EXPECT_EQ(guard.moveAction, 1) << "no network: it stands";
    EXPECT_EQ(guard.ai.idleStarted, 0);

    PathNetwork network;
    PathNode near, far;
    near.SetTransform({10.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    far.SetTransform({-10.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    network.AddNode(&far);
    network.AddNode(&near);
    source.network = &network;
    guard.ai.Update();
    EXPECT_EQ(guard.ai.idleStarted, 1);
    ASSERT_EQ(guard.nodePath.size(), 1u);
    EXPECT_EQ(guard.nodePath[0], &near);
    EXPECT_EQ(guard.pathNetwork, &network);
    ASSERT_EQ(network.GetCharacters().size(), 1u);
    guard.ai.Update();
    EXPECT_EQ(network.GetCharacters().size(), 1u) << "joins once";
    network.RemoveCharacter(&guard);
}

TEST_F(NpcIdleTest, IdleKindsSevenAndAboveDoNothing) {
    for (const int32_t kind : {7, 12}) {
        SCOPED_TRACE(kind);
        Start(kind);
        guard.SetMoveAction(5);
        guard.goalPoint = {1.0f, 2.0f, 3.0f};
        guard.moveActionDone = true;
        for (int step = 0; step < 10; ++step) guard.ai.Update();
        EXPECT_EQ(guard.moveAction, 5);
        EXPECT_EQ(guard.goalPoint.y, 2.0f);
        EXPECT_EQ(guard.ai.subState, 0);
        EXPECT_EQ(guard.ai.state, NpcAiController::StateIdle);
    }
}
