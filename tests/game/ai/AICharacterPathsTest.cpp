/*
 * Drives an Npc by direct calls and reads its fields back; no frame update runs, so what is
 * checked is the effect of the calls just before. The path tests rest on pathIndex counting points
 * from one: SetPath leaves it at 2, and the path is finished once the index reaches the number of
 * points. The AI state is kept apart from the path, so setting, starting, pausing and resuming are
 * checked separately. The convoy tests cover the waypoint handed to a driver and a sound looked up
 * through the definition.
 */
#include "game/ai/Npc.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/characters/NPCDef.h"
#include "sound/SoundManager.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Point i lies at x = i, so a coordinate tells which point it is.
std::vector<Vec3> Points(int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) points.push_back({float(i), 0.0f, 0.0f});
    return points;
}

} // namespace

TEST(PointPath, FivePointsSteerFromTheSecondAndAreFinishedAtTheFifth) {
    Npc npc;
    Entity owner;
    npc.followPointsTarget = &owner;
    npc.SetPath(&owner, Points(5));
    EXPECT_EQ(npc.pathOwner, &owner);
    EXPECT_EQ(npc.followPointsTarget, nullptr);
    EXPECT_EQ(npc.path.size(), 5u);
    EXPECT_EQ(npc.pathIndex, 2);
    // Without start the AI state stays.
    EXPECT_EQ(npc.ai.state, NpcAiController::StateIdle);
    for (int32_t index : {2, 3, 4}) {
        npc.pathIndex = index;
        EXPECT_FALSE(npc.IsPathFinished()) << index;
    }
    for (int32_t index : {5, 6}) {
        npc.pathIndex = index;
        EXPECT_TRUE(npc.IsPathFinished()) << index;
    }
    // Its own points given again are kept, and the walk starts over.
    npc.SetPath(nullptr, npc.path);
    // The argument was the member itself. Emptying path before reading a reference to it would
    // lose the points, so the last one is checked by value as well as the count.
    EXPECT_EQ(npc.path.size(), 5u);
    EXPECT_EQ(npc.path[4].x, 4.0f);
    EXPECT_EQ(npc.pathIndex, 2);
    EXPECT_EQ(npc.pathOwner, nullptr);
}

TEST(PointPath, NoneOrOnePointIsFinishedAtOnce) {
    Npc npc;
    for (int count : {0, 1, 2}) {
        // With two points the index 2 already equals the count, so nothing is left to walk; three
        // points make the shortest path that is not finished at once.
        npc.SetPath(nullptr, Points(count));
        EXPECT_TRUE(npc.IsPathFinished()) << count;
    }
    npc.SetPath(nullptr, Points(3));
    EXPECT_FALSE(npc.IsPathFinished());
}

TEST(PointPath, StartingOrFollowingPointsEntersTheFollowPointsState) {
    Npc npc;
    npc.SetPath(nullptr, Points(3), true);
    EXPECT_EQ(npc.ai.state, NpcAiController::StateFollowPoints);
    // Back to idle, otherwise the state left by SetPath would satisfy the next check.
    npc.ai.SetState(NpcAiController::StateIdle);
    Entity target;
    npc.FollowPoints(&target, Points(4));
    EXPECT_EQ(npc.ai.state, NpcAiController::StateFollowPoints);
    // FollowPoints has to end with its target set, although SetPath clears that field.
    EXPECT_EQ(npc.followPointsTarget, &target);
    EXPECT_EQ(npc.pathOwner, nullptr);
    EXPECT_EQ(npc.pathIndex, 2);
}

TEST(PointPath, PausingAndResumingOnlyTouchFollowingPoints) {
    using C = NpcAiController;
    struct Case {
        int32_t from, paused, resumed;
    };
    const Case cases[] = {
        {C::StateIdle, C::StateIdle, C::StateIdle},
        {C::StateDanger, C::StateDanger, C::StateDanger},
        {C::StateFollow, C::StateFollow, C::StateFollow},
        {C::StateRoute, C::StateRoute, C::StateRoute},
        {C::StateFollowPoints, C::StatePointsPaused, C::StateFollowPoints},
        {C::StatePointsPaused, C::StatePointsPaused, C::StateFollowPoints},
        {C::StateStartDriving, C::StateStartDriving, C::StateStartDriving},
    };
    for (const Case& c : cases) {
        Npc npc;
        npc.SetPath(nullptr, Points(5));
        // Differs from the 2 that SetPath gives, so a restart of the walk would show.
        npc.pathIndex = 4;
        npc.ai.state = c.from;
        npc.PausePath();
        EXPECT_EQ(npc.ai.state, c.paused) << c.from;
        npc.ResumePath();
        EXPECT_EQ(npc.ai.state, c.resumed) << c.from;
        // The point reached is kept for the resumed drive.
        EXPECT_EQ(npc.pathIndex, 4) << c.from;
    }
}

TEST(ConvoyDriving, ADriverHeadsForItsMembersPathPointAndIsLetGo) {
    Npc npc;
    npc.SetTransform({0.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
    npc.isDriver = true;
    ConvoyMember member;
    member.position = {30.0f, 40.0f, 0.0f};
    // Were the offset added, the goal would be (32, 38) instead of (30, 40).
    member.offset = {2.0f, -2.0f, 0.0f};
    npc.DriveToWaypoint(&member);
    EXPECT_EQ(npc.convoyWaypoint, &member);
    // The point itself: keeping the formation offset is the driving's part.
    EXPECT_FLOAT_EQ(npc.goalPoint.x, 30.0f);
    EXPECT_FLOAT_EQ(npc.goalPoint.y, 40.0f);
    EXPECT_FLOAT_EQ(npc.arrivalRadius, 1.0f);
    EXPECT_EQ(npc.moveAction, AICharacter::MoveWalk);
    npc.ClearConvoyWaypoint();
    EXPECT_EQ(npc.convoyWaypoint, nullptr);
    EXPECT_FALSE(npc.isDriver);
    // No record: nothing to drive to, the move stays.
    npc.SetMoveAction(AICharacter::MoveStand);
    npc.DriveToWaypoint(nullptr);
    EXPECT_EQ(npc.convoyWaypoint, nullptr);
    EXPECT_EQ(npc.moveAction, AICharacter::MoveStand);
}

TEST(ConvoyDriving, TheTurboSoundIsTheDefinitionsAndNothingWithoutOne) {
    SoundManager sounds;
    PlayedSounds played(sounds);
    NPCDef definition;
    Npc npc;
    npc.PlayRideTurboSound();
    npc.definition = &definition;
    npc.PlayRideTurboSound();
    // Covers both calls above: one without a definition, one with a definition that names no
    // sound.
    EXPECT_TRUE(played.Labels().empty());
    definition.rideTurboSound = PooledString("horse_turbo");
    npc.PlayRideTurboSound();
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"horse_turbo"});
}
