// The danger behaviours: the cover fighter's choice of a nearer or farther cover by its courage
// and misses, the exposed cover given up unless the state keeps it, cover within reach for the
// nearby-cover kind, the flight along waypoints or straight away, the give-up when stuck on the
// way to cover, and the fly-out's drawn time.
#include "engine/core/Random.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/characters/actor/ActorStateDef.h"
#include "tests/game/ai/NpcAiFixture.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

using namespace npc_ai;
using C = NpcAiController;

namespace {

// Both lean-out values of every corner: every side has firing positions at its ends.
const std::vector<float> AllCorners{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
const std::vector<float> WayPointsAround{1, 1, 1, 1};
constexpr Vec3 TargetAt{0.0f, 40.0f, 0.0f};

class NpcDangerTest : public NpcAiTest {
protected:
    NpcDangerTest() : guard(Add({})), enemy(Add(TargetAt)) {
        guard.def.courageThreshold = 0.5f;
        guard.def.coverFartherCourageLoss = 0.3f;
        guard.def.coverCloserCourageTime = 400;
        guard.def.coverChangeMissesTrigger = 3;
        guard.def.dangerAiTimer = 1000000;
    }
    // In danger of kind, seeing enemy at TargetAt, at full courage.
    void Start(int32_t kind) {
        guard.def.dangerAi = kind;
        guard.Start();
        guard.maxCourage = guard.courage = 100.0f;
        guard.target = &enemy;
        guard.seenEnemies = {&enemy};
        guard.targetPosition = TargetAt;
        guard.ai.SetState(C::StateDanger);
    }
    Cover& AddCover(const Vec3& at) {
        return covers.Add(AllCorners, WayPointsAround, at, {2.0f, 2.0f, 1.0f});
    }

    CoverFixture covers;
    Guard& guard;
    Guard& enemy;
};

} // namespace

TEST_F(NpcDangerTest, ACoverFighterSeeksNearerCoverWhenBoldOrMissingAndFartherWhenShaken) {
    enum Choice { Near, Far, None };
    const struct {
        const char* what;
        int32_t fullCourageMs; // before the step
        float courage;
        float windowLoss;
        int32_t misses;
        Choice chosen;
    } cases[] = {
        {"full courage for the closer time", 360, 100.0f, 0.0f, 0, Near},
        {"full courage, not yet long enough", 0, 100.0f, 0.0f, 0, None},
        {"shaken", 0, 90.0f, 40.0f, 0, Far},
        {"missed the trigger's shots", 0, 90.0f, 0.0f, 3, Near},
        {"one miss short", 0, 90.0f, 0.0f, 2, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        covers.covers.clear();
        Cover::ClearAll();
        const ::Cover& nearCover = AddCover({0.0f, 10.0f, 0.0f});
        const ::Cover& farCover = AddCover({0.0f, -10.0f, 0.0f});
        Start(0);
        guard.ai.subState = 2; // fighting
        guard.ai.fullCourageMs = c.fullCourageMs;
        guard.courage = c.courage;
        guard.courageWindowMs = c.windowLoss > 0.0f ? 500 : 0;
        guard.courageWindowLoss = c.windowLoss;
        guard.missedShots = c.misses;
        guard.ai.Update();
        const ::Cover* expected = c.chosen == Near  ? &nearCover
                                  : c.chosen == Far ? &farCover
                                                    : nullptr;
        EXPECT_EQ(guard.ai.coverObject, expected);
        if (expected == nullptr) continue;
        EXPECT_EQ(guard.ai.subState, 3);
        ASSERT_NE(guard.ai.coverPoint, nullptr);
        EXPECT_EQ(guard.ai.coverPoint->active, 0) << "reserved";
        EXPECT_EQ(guard.ai.coverPoint->threatStatus, CoverSegment::FiringPosition);
        EXPECT_EQ(guard.moveAction, 5);
        EXPECT_EQ(guard.arrivalRadius, 0.3f);
        EXPECT_EQ(guard.ai.fullCourageMs, 0);
        EXPECT_EQ(guard.missedShots, 0) << "cleared with the change of step";
        EXPECT_EQ(guard.courageWindowMs, 0);
        guard.ai.SetState(C::StateIdle);
    }
}

TEST_F(NpcDangerTest, AnExposedCoverIsLeftUnlessTheStateKeepsIt) {
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        covers.covers.clear();
        Cover::ClearAll();
        ::Cover& only = AddCover({0.0f, 3.0f, 0.0f});
        Start(0);
        only.UpdateEdgesForThreat(TargetAt);
        CoverSegment& exposed = only.GetSegments(1)[0]; // side 1 faces the target
        ASSERT_EQ(exposed.threatStatus, CoverSegment::Exposed);
        ActorStateDef state{nullptr, 0};
        state.flags = keeps ? 0x800u : 0u;
        guard.currentState = &state;
        guard.ai.subState = 2;
        guard.ai.coverObject = &only;
        guard.ai.coverPoint = &exposed;
        exposed.active = 0;
        guard.coverSource = &only;
        guard.SetMoveMode(Actor::ModeCover);
        guard.target = nullptr; // the fight step's chase ends at once
        guard.pauseMs = 0;
        guard.ai.Update();
        EXPECT_EQ(guard.ai.coverObject, keeps ? &only : nullptr);
        EXPECT_EQ(guard.GetMoveMode(), keeps ? Actor::ModeCover : Actor::ModeGround);
        EXPECT_EQ(exposed.active, keeps ? 0 : 1) << "freed when left";
        guard.currentState = nullptr;
        guard.ai.SetState(C::StateIdle);
    }
}

TEST_F(NpcDangerTest, NearbyCoverIsSoughtOnlyWithinThreeUnits) {
    for (const float distance : {2.5f, 6.0f}) {
        SCOPED_TRACE(distance);
        covers.covers.clear();
        Cover::ClearAll();
        ::Cover& cover = AddCover({0.0f, distance, 0.0f});
        Start(5);
        guard.ai.Update();
        const bool within = distance < 3.0f;
        EXPECT_EQ(guard.ai.coverObject, within ? &cover : nullptr);
        EXPECT_EQ(guard.ai.subState, within ? 2 : 3) << "else it shoots in place";
        guard.ai.SetState(C::StateIdle);
    }
}

TEST_F(NpcDangerTest, ASearchFromTheNearestCoverNeverFreesAnotherCharactersPoint) {
    ::Cover& start = AddCover({0.0f, 0.5f, 0.0f});
    AddCover({0.0f, 10.0f, 0.0f});
    // Every point of the cover the guard stands at is held by someone else.
    for (int side = 0; side < ::Cover::SideCount; ++side)
        for (CoverSegment& segment : start.GetSegments(side)) segment.active = 0;
    Start(0);
    guard.ai.subState = 2;
    guard.ai.fullCourageMs = 400;
    guard.ai.Update();
    ASSERT_NE(guard.ai.coverObject, nullptr);
    EXPECT_NE(guard.ai.coverObject, &start);
    EXPECT_GE(guard.ai.coverPath.size(), 1u);
    for (int side = 0; side < ::Cover::SideCount; ++side)
        for (const CoverSegment& segment : start.GetSegments(side)) EXPECT_EQ(segment.active, 0);
}

TEST_F(NpcDangerTest, StuckOnTheWayToCoverTheCharacterGivesItUpAndStands) {
    for (const int32_t score : {300, 301}) {
        SCOPED_TRACE(score);
        covers.covers.clear();
        Cover::ClearAll();
        AddCover({0.0f, -20.0f, 0.0f}); // hiding seeks cover farther from the target
        Start(6);
        guard.ai.Update(); // the cover is sought once the first move ends
        guard.moveActionDone = true;
        guard.ai.Update();
        ASSERT_NE(guard.ai.coverObject, nullptr);
        CoverSegment* point = guard.ai.coverPoint;
        // Halted on the way (the walk's own give-up halves the score before this check).
        guard.SetMoveAction(1);
        guard.stuckScore = score;
        guard.ai.Update();
        const bool givesUp = score > 300;
        EXPECT_EQ(guard.ai.coverObject == nullptr, givesUp);
        EXPECT_EQ(guard.ai.coverPath.empty(), givesUp);
        EXPECT_EQ(guard.moveAction, givesUp ? 1 : 5);
        EXPECT_EQ(point->active, givesUp ? 1 : 0);
        guard.ai.SetState(C::StateIdle);
    }
}

TEST_F(NpcDangerTest, TheWayToCoverIsWalkedPointByPointAndEndsTakingThePosition) {
    // Held at a cover near the target, the guard hides behind one farther away: its way leads
    // around the held cover's way points and over the link to the other's.
    ::Cover& held = AddCover({0.0f, 3.0f, 0.0f});
    ::Cover& farther = AddCover({0.0f, -3.0f, 0.0f});
    ::Cover::ConnectAdjacentCovers();
    Start(6);
    held.UpdateEdgesForThreat(TargetAt);
    CoverSegment& start = held.GetSegments(1)[0]; // facing the target
    guard.ai.coverObject = &held;
    guard.ai.coverPoint = &start;
    start.active = 0;
    guard.MoveTo(start.position);
    guard.coverSource = &held;
    guard.SetMoveMode(Actor::ModeCover);
    guard.moveActionDone = true;
    guard.SetMoveAction(1);
    guard.ai.Update(); // the point is exposed: it seeks farther cover
    ASSERT_EQ(guard.ai.coverObject, &farther);
    EXPECT_EQ(start.active, 1) << "the held point is freed";
    EXPECT_EQ(guard.GetMoveMode(), Actor::ModeGround) << "and the cover left";
    const std::vector<CoverWayPoint*> path = guard.ai.coverPath;
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), guard.ai.coverPoint->wayPoint);
    // Each goal is a later point of the path (points within 1.0 of the guard are passed by).
    size_t reached = 0;
    for (int step = 0; step < 40 && guard.moveAction != 6; ++step) {
        SCOPED_TRACE(step);
        size_t at = reached;
        while (at < path.size() && (path[at]->position.x != guard.goalPoint.x ||
                                    path[at]->position.y != guard.goalPoint.y))
            ++at;
        ASSERT_LT(at, path.size()) << "the goal is on the path, never behind";
        reached = at;
        guard.MoveTo(path[at]->position); // arrived there
        guard.SetMoveAction(1);
        guard.ai.Update();
    }
    EXPECT_GT(reached, 0u);
    EXPECT_EQ(guard.ai.coverPathIndex, path.size());
    EXPECT_EQ(guard.coverSource, &farther) << "takes the position";
    EXPECT_EQ(guard.moveAction, 6);
    EXPECT_EQ(guard.ai.movingToCover, 0);
}

TEST_F(NpcDangerTest, AFleeingCharacterTakesAWaypointWithinThirtyElseRunsAway) {
    for (const float distance : {20.0f, 31.0f}) {
        SCOPED_TRACE(distance);
        AIWaypoint waypoint;
        waypoint.SetTransform({distance, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        Start(7);
        guard.ai.Update();
        const bool near = distance <= 30.0f;
        EXPECT_EQ(guard.ai.routeNode, near ? &waypoint : nullptr);
        EXPECT_EQ(guard.ai.subState, near ? 3 : 4);
        EXPECT_EQ(guard.goalKind, near ? 2 : 3);
        if (near) {
            EXPECT_EQ(guard.goalPoint.x, distance);
            EXPECT_EQ(guard.arrivalRadius, 3.0f);
        }
        guard.ai.SetState(C::StateIdle);
        guard.ai.routeNode = nullptr;
        guard.ai.routePrevious = nullptr;
    }
}

TEST_F(NpcDangerTest, FlyingOutDrawsItsTimeAndCirclesTheDangerStart) {
    guard.def.flyTimeMinMs = 2000.7f;
    guard.def.flyTimeMaxMs = 2000.9f;
    RandomSeed(3);
    Start(8);
    guard.ai.Update();
    EXPECT_EQ(guard.ai.dangerTimeLimitMs, 2000) << "both bounds truncated";
    EXPECT_EQ(guard.ai.subState, 2);
    EXPECT_EQ(guard.circleCentre.x, guard.ai.dangerStartPosition.x);
}
