// The NPC's update scheduler (intervals by frame rate and camera distance, full and light steps,
// the characters beyond their draw range), its trigger radii's events, enabling and its save
// record.
#include "game/ai/Npc.h"
#include "engine/core/MemoryStream.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/Player.h"
#include "game/characters/bones/BoneAimController.h"
#include "tests/game/ai/NpcFixture.h"
#include "world/Entity.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace npc_fixture;

// The step counter is a static of Npc and the frame rate a global, so both outlive a test. The
// counter is zeroed before each test and the rate put back to 60 after it; otherwise a test that
// runs at 24 fps would widen the intervals of the next one.
class NpcSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Npc::npcUpdateStepCount = 0; }
    void TearDown() override { TestFrameRate() = 60; }
};

// The countdown is a base interval times the square of the distance ratio, then capped. The rows
// sit on both sides of each change of base: 600 ms at 24 fps, 300 ms from 25 to 29, 100 ms from 30
// on. At 29 fps a ratio of 2 counts as 1, so 300 ms is cut to the cap of 200.
TEST_F(NpcSchedulerTest, TheIntervalWidensAtLowFrameRatesAndShrinksWithTheCameraDistance) {
    const struct {
        int32_t fps;
        float ratio;
        bool riding;
        int32_t countdown;
    } cases[] = {
        {24, 0.5f, false, 150}, // 600 x 0.25
        {24, 0.9f, false, 200}, // 486, capped
        {24, 0.9f, true, 25},   // riding caps lower
        {25, 0.5f, false, 75},  // 300 x 0.25
        {29, 2.0f, false, 200}, // the square is capped at 1 (with a full step asked for)
        {30, 0.5f, false, 25},  // 100 x 0.25
        {60, 0.0f, false, 0},
    };
    Entity mount;
    for (const auto& k : cases) {
        TestFrameRate() = k.fps;
        TestNpc npc;
        npc.SetRatio(k.ratio);
        // The full step is asked for because the row with ratio 2 lies beyond the cut-off, where a
        // plain character would not step and no countdown would be set.
        npc.fullUpdateRequested = true;
        if (k.riding) npc.ridden = &mount;
        npc.Update(40);
        EXPECT_EQ(npc.updateCountdownMs, k.countdown) << k.fps << " fps, ratio " << k.ratio;
        EXPECT_EQ(Npc::npcUpdateStepCount, 1);
        EXPECT_EQ(npc.accumulatedMs, 0.0f) << "the step consumes the time";
        npc.ridden = nullptr;
        // The counter belongs to the class, not to this character, so each row has to start again
        // from zero for the check against 1 to hold.
        Npc::npcUpdateStepCount = 0;
    }
}

// Full steps are told from light ones by two counters: npc.moves rises only on a full step, the
// static step count on both kinds. With ratio 0.9 the countdown is 100 x 0.81 = 81, with 0.4 it is
// 100 x 0.16 = 16, and only the first is above the limit of 25 that brings in light steps.
TEST_F(NpcSchedulerTest, FarCharactersAlternateFullAndLightStepsNearOnesStepFully) {
    const struct {
        float ratio;
        std::vector<int32_t> moves; // the full steps counted after each frame
    } cases[] = {
        {0.9f, {1, 1, 2, 2, 3}}, // countdown 81 > 100 / 4: full, light, full, light, full
        {0.4f, {1, 2, 3, 4, 5}}, // countdown 16: always full
    };
    for (const auto& k : cases) {
        TestNpc npc;
        npc.SetRatio(k.ratio);
        std::vector<int32_t> moves;
        // Each frame is longer than the countdown, so every frame steps.
        for (size_t i = 0; i < k.moves.size(); ++i) {
            npc.Update(100);
            moves.push_back(npc.moves);
        }
        EXPECT_EQ(moves, k.moves) << k.ratio;
    }
    // Five frames in each of the two cases make 10 steps, although the far character made only 3
    // full ones: its light steps count here too.
    EXPECT_EQ(Npc::npcUpdateStepCount, 10);
}

// A new character steps on its first update, which sets the countdown to 600 x 0.25 = 150 ms.
// Three frames of 40 ms leave 30 ms of it, so the fourth, at 160 ms in total, is the one that
// steps and clears the gathered time.
TEST_F(NpcSchedulerTest, TimeAccumulatesUntilTheCountdownRunsOut) {
    TestFrameRate() = 24;
    TestNpc npc;
    npc.SetRatio(0.5f); // countdown 150
    npc.Update(40);
    ASSERT_EQ(npc.updateCountdownMs, 150);
    for (int i = 0; i < 3; ++i) npc.Update(40); // 120 ms: still waiting
    EXPECT_EQ(Npc::npcUpdateStepCount, 1);
    EXPECT_FLOAT_EQ(npc.accumulatedMs, 120.0f);
    EXPECT_FLOAT_EQ(npc.accumulatedSeconds, 0.12f);
    npc.Update(40);
    EXPECT_EQ(Npc::npcUpdateStepCount, 2);
    EXPECT_EQ(npc.accumulatedMs, 0.0f);
}

// Ratio 1 is the cut-off itself. A plain character neither steps nor keeps the frame's time, so it
// has no backlog to catch up on later. With off-screen movement there is still no step, but the 40
// ms are kept and a ground snap is noted as due.
TEST_F(NpcSchedulerTest, AtTheCutOffACharacterStandsStillUnlessAskedCrawlingOrMovedOffScreen) {
    const struct {
        const char* what;
        bool requested, crawling, offScreen;
        bool stepped;
    } cases[] = {
        {"plain", false, false, false, false},
        {"full step asked for", true, false, false, true},
        {"crawling", false, true, false, true},
        {"off-screen movement", false, false, true, false},
    };
    for (const auto& k : cases) {
        TestNpc npc;
        npc.SetRatio(1.0f);
        npc.fullUpdateRequested = k.requested;
        npc.def.updateOutScreenPosition = k.offScreen;
        if (k.crawling) npc.SetMoveMode(Actor::ModeCrawl);
        Npc::npcUpdateStepCount = 0;
        npc.Update(40);
        EXPECT_EQ(Npc::npcUpdateStepCount, k.stepped ? 1 : 0) << k.what;
        EXPECT_EQ(npc.needsGroundSnap, k.offScreen ? 1 : 0) << k.what;
        EXPECT_FLOAT_EQ(npc.accumulatedMs, k.offScreen ? 40.0f : 0.0f) << k.what;
    }
}

// A point path keeps the next step a full one only while points are left to walk.
TEST_F(NpcSchedulerTest, OnlyAPathStillRunningAsksForTheNextFullStep) {
    // The path has two points, so index 2 means it has just been finished and 3 lies past its end.
    const struct {
        int32_t index;
        bool full;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& k : cases) {
        TestNpc npc;
        npc.SetRatio(1.0f);
        npc.def.classType = 1;
        npc.path = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
        npc.pathIndex = k.index;
        // At the cut-off the step runs only because of this request. The step then uses the
        // request up, and it is still set afterwards only if the path has points left.
        npc.fullUpdateRequested = true;
        Npc::npcUpdateStepCount = 0;
        npc.Update(40);
        ASSERT_EQ(Npc::npcUpdateStepCount, 1) << k.index;
        EXPECT_EQ(npc.fullUpdateRequested, k.full) << "at point " << k.index;
    }
}

// Past the draw range Update moves the character straight along its nodes and runs no step. The
// first frame is spent on reaching the near node, half a unit away, so x stays 0; after that each
// frame adds 5 x 0.04 = 0.2 toward the far node.
TEST_F(NpcSchedulerTest, BeyondTheDrawRangeACharacterWalksItsNodePathWithoutCollision) {
    PathNode near, far;
    near.SetTransform({0.5f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    far.SetTransform({10.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    TestNpc npc;
    npc.SetRatio(2.0f);
    npc.def.updateOutScreenPosition = true;
    npc.def.outScreenSpeed = 5.0f;
    npc.nodePath = {&near, &far};
    const struct {
        float x;
        uint32_t index;
    } frames[] = {
        {0.0f, 1}, // the first node is within a unit: reached
        {0.2f, 1}, // 5 units a second for 40 ms
        {0.4f, 1},
    };
    for (const auto& k : frames) {
        npc.Update(40);
        EXPECT_NEAR(npc.GetPosition()->x, k.x, 1e-5f);
        EXPECT_EQ(npc.nodePathIndex, k.index);
    }
    EXPECT_EQ(Npc::npcUpdateStepCount, 0) << "no update step runs";
    // At the end of the path the character stays on its last node.
    npc.nodePathIndex = 2;
    // Index 2 is one past the last of the two nodes. Update must bring it back to 1, so that the
    // index names an existing node again.
    npc.Update(40);
    EXPECT_EQ(npc.nodePathIndex, 1u);
}

// Both distances are zero, and their quotient would be NaN. Counting it as ratio 1 gives 600 ms at
// 24 fps, which the cap cuts to MaxCountdownMs; at 60 fps the 100 ms would stay below the cap and
// not show it.
TEST_F(NpcSchedulerTest, ACutOffOfZeroCountsAsRatioOne) {
    TestFrameRate() = 24;
    TestNpc npc;
    npc.model.cullDistance = 0.0f;
    npc.model.cameraDistance = 0.0f;
    npc.fullUpdateRequested = true;
    npc.Update(40);
    EXPECT_EQ(npc.updateCountdownMs, Npc::MaxCountdownMs);
}

TEST_F(NpcSchedulerTest, TheDebugSwitchesSkipTheCharacterAndHideItHidesIt) {
    TestNpc npc;
    npc.fullUpdateRequested = true;
    // The switches are statics that act on every NPC, so each is turned off right after its one
    // update and before the checks; left on, it would stop the characters of later tests.
    Npc::npcFreeze = true;
    npc.Update(40);
    Npc::npcFreeze = false;
    EXPECT_EQ(Npc::npcUpdateStepCount, 0);
    Npc::npcHide = true;
    npc.Update(40);
    Npc::npcHide = false;
    EXPECT_EQ(Npc::npcUpdateStepCount, 0);
    EXPECT_EQ(npc.model.visible, 0);
}

// Distances and radii are compared as squares: 16 is 4 units away, inside the outer radius of 5
// but outside the inner one of 2. An event marks a change only, so the second frame at 4 fires
// nothing. A jump from 10 units to 1 crosses both radii in one update and fires the inner event
// first.
TEST(NpcTriggerTest, EachRadiusFiresOnEnteringAndOnLeaving) {
    TestNpc npc;
    npc.triggerRadiusSq = 4.0f;   // 2 units
    npc.triggerRadius2Sq = 25.0f; // 5 units
    const struct {
        float distanceSq;
        std::vector<int32_t> fired;
    } steps[] = {
        {100.0f, {}},
        {16.0f, {Npc::OnEnter2Event}},
        {4.0f, {Npc::OnEnterEvent}}, // on the radius counts as inside
        {4.0f, {}},
        {9.0f, {Npc::OnExitEvent}},
        {100.0f, {Npc::OnExit2Event}},
        {1.0f, {Npc::OnEnterEvent, Npc::OnEnter2Event}},
    };
    size_t seen = 0;
    for (const auto& k : steps) {
        npc.playerDistanceSq = k.distanceSq;
        npc.UpdateTriggers();
        const std::vector<int32_t> all = npc.Fired();
        // Fired() returns the whole record since the character was made, so only the part added
        // since the previous step is compared with the row.
        EXPECT_EQ(std::vector<int32_t>(all.begin() + long(seen), all.end()), k.fired)
            << k.distanceSq;
        seen = all.size();
    }
}

// Both radii are left at zero here. Since a distance equal to the radius is inside, 0 fires both
// enter events, while 0.0001 is already outside and fires none.
TEST(NpcTriggerTest, ARadiusOfZeroFiresOnlyAtDistanceZero) {
    TestNpc npc;
    for (float d : {0.0001f, 0.0f}) {
        npc.playerDistanceSq = d;
        npc.UpdateTriggers();
    }
    EXPECT_EQ(npc.Fired(), (std::vector<int32_t>{Npc::OnEnterEvent, Npc::OnEnter2Event}));
}

// Disabling clears the two inside flags without firing the exit events: the record holds two pairs
// of enter events and nothing between them. The player does not move, so it is the cleared flags
// alone that make the second pair fire.
TEST(NpcTriggerTest, DisablingForgetsThePlayerWasInsideSoReEnablingFiresOnEnterAgain) {
    TestNpc npc;
    npc.triggerRadiusSq = 4.0f;
    npc.triggerRadius2Sq = 25.0f;
    npc.playerDistanceSq = 1.0f;
    npc.UpdateTriggers();
    npc.SetEnabled(false);
    EXPECT_EQ(npc.insideTrigger, 0);
    EXPECT_EQ(npc.insideTrigger2, 0);
    npc.SetEnabled(true);
    npc.UpdateTriggers();
    EXPECT_EQ(npc.Fired(), (std::vector<int32_t>{Npc::OnEnterEvent, Npc::OnEnter2Event,
                                                 Npc::OnEnterEvent, Npc::OnEnter2Event}));
}

TEST(NpcTriggerTest, ACharacterWithoutHooksOrInteractionDoesNotTestItsRadii) {
    // A spawned character has neither; it never fires its trigger events.
    TestNpc npc;
    npc.canInteract = 0;
    npc.hasTriggerHooks = 0;
    // The radius is made huge so that the test of it, if it ran, would be sure to fire. An empty
    // record then shows that the radii were not looked at.
    npc.triggerRadiusSq = 1.0e30f;
    npc.fullUpdateRequested = true;
    npc.Update(40);
    EXPECT_TRUE(npc.Fired().empty());
    // One of the two flags is enough to have the radii tested. The second radius is still zero, so
    // only the inner enter event follows.
    npc.hasTriggerHooks = 1;
    npc.fullUpdateRequested = true;
    npc.Update(40);
    // Without a player the distance is far, and far is inside only an endless radius.
    EXPECT_EQ(npc.Fired(), (std::vector<int32_t>{Npc::OnEnterEvent}));
}

// Mode 1 aims at the target, 2 looks at the player and 0 rests. Every row has a target, yet only
// the rider with an aimed shot aims at it. A rider ignores a near player, and so does a character
// in cover; on foot the limit for looking lies between 5 and 15 units.
TEST(NpcAimTest, TheAimControllerAimsAtTheTargetLooksAtANearPlayerOrRests) {
    World world;
    Player player;
    player.SetupAimTarget(&player);
    world.SetPlayer(&player);
    Entity mount;
    TestNpc target;
    const struct {
        const char* what;
        float playerDistance;
        bool riding, aimed, inCover;
        int32_t mode;
    } cases[] = {
        {"player near", 5.0f, false, false, false, 2},
        {"player far", 15.0f, false, false, false, 0},
        {"player near, in cover", 5.0f, false, false, true, 0},
        {"riding, aimed shot", 50.0f, true, true, false, 1},
        {"riding, no aimed shot", 5.0f, true, false, false, 0},
    };
    for (const auto& k : cases) {
        TestNpc npc;
        npc.SetupAimTarget(&npc);
        npc.aimController = std::make_shared<BoneAimController>(&npc);
        player.SetTransform({k.playerDistance, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        npc.target = &target;
        if (k.riding) npc.ridden = &mount;
        npc.aimedShot = k.aimed;
        if (k.inCover) {
            npc.coverSource = &mount;
            npc.SetMoveMode(Actor::ModeCover);
        }
        npc.fullUpdateRequested = true;
        npc.Update(40);
        EXPECT_EQ(npc.aimController->GetMode(), k.mode) << k.what;
        // The mount is declared outside the loop and shared by the rows. Both pointers to it are
        // cleared so that the character is destroyed while neither riding nor in cover.
        npc.ridden = nullptr;
        npc.coverSource = nullptr;
    }
    // The player is declared after the world and so destroyed before it. Without this line the
    // world would hold a dangling pointer while it is torn down.
    world.SetPlayer(nullptr);
}

TEST(NpcSaveTest, ALevelCharacterWritesItsBytesTheRiderRecordThenTheAiRecord) {
    TestNpc npc;
    npc.GiveProperties();
    npc.canInteract = 1;
    npc.autoAimEnabled = 0;
    MemoryStream ai;
    // The qualified call writes the base class's record alone, which gives the expected tail
    // without spelling out its bytes. It must run before the full save and on the same unchanged
    // character, or the two could differ.
    npc.AICharacter::Save(ai);
    const ByteBuffer& tail = ai.GetBuffer();
    std::vector<uint8_t> expected{0x01, 0x00, 0x00}; // canInteract, auto-aim, not riding
    expected.insert(expected.end(), tail.Data(), tail.Data() + tail.Size());
    int result = 0;
    const std::vector<uint8_t> saved = Saved(npc, &result);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(result, 1);

    TestNpc loaded;
    // Both values start as the opposite of what was saved, so the checks pass only if Load really
    // read them from the stream.
    loaded.canInteract = 0;
    loaded.autoAimEnabled = 1;
    MemoryStream in(saved.data(), uint32_t(saved.size()), PooledString("save"));
    EXPECT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.canInteract, 1);
    EXPECT_EQ(loaded.autoAimEnabled, 0);
}

TEST(NpcSaveTest, ARiderRecordCarriesTheMountsPlacementAndNoNameWithoutProperties) {
    TestNpc npc;
    npc.GiveProperties();
    Entity mount;
    mount.SetTransform({1.0f, 2.0f, 3.0f}, Quat{0.0f, 0.0f, 0.0f, 1.0f}, Vec3{1, 1, 1});
    npc.ridden = &mount;
    const std::vector<uint8_t> saved = Saved(npc);
    npc.ridden = nullptr;
    // Position x, y, z, then rotation x, y, z, w: seven floats, 28 bytes, directly after the three
    // leading bytes. The record must therefore be at least 31 bytes long before it is compared.
    const float placement[] = {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_GE(saved.size(), 3u + sizeof placement);
    EXPECT_EQ(saved[2], 0x01) << "riding, no name";
    EXPECT_EQ(std::memcmp(saved.data() + 3, placement, sizeof placement), 0);
}

// GiveProperties is what makes a character count as one from the level; without it Save writes no
// byte and returns 0. The cuts after 1 and 2 bytes end inside the three leading bytes, and Load
// must report that instead of going on with missing values.
TEST(NpcSaveTest, ASpawnedCharacterSavesNothingAndACutRecordFailsToLoad) {
    TestNpc spawned;
    int result = -1;
    EXPECT_TRUE(Saved(spawned, &result).empty());
    EXPECT_EQ(result, 0);

    TestNpc npc;
    npc.GiveProperties();
    const std::vector<uint8_t> saved = Saved(npc);
    for (size_t cut : {size_t(1), size_t(2)}) {
        MemoryStream in(saved.data(), uint32_t(cut), PooledString("save"));
        TestNpc loaded;
        EXPECT_FALSE(loaded.Load(in)) << cut;
    }
}

// Each call adds the frame's time to a running sum. Two frames stay below 100 ms and the third
// goes past it. The reset starts the sum over, so the call after it has to wait again.
TEST(NpcTest, ClimbingWaitsUntilTheCharacterWasBlockedForOverATenthOfASecond) {
    TestNpc npc;
    npc.frameMs = 40.9f;
    EXPECT_FALSE(npc.TickClimbDelay()); // 40
    EXPECT_FALSE(npc.TickClimbDelay()); // 80
    EXPECT_TRUE(npc.TickClimbDelay());  // 120
    npc.ResetClimbDelay();
    EXPECT_FALSE(npc.TickClimbDelay());
}

} // namespace

namespace {

// The choice weighs distance, level of detail, visibility and state. Out of view, a near character
// is posed only if it is dying or on a route; far away, a fine model is left alone unless a full
// update is asked for, and a coarse one becomes a figure, or is hidden once dead.
TEST(NpcDrawTest, NearCharactersArePosedFarOnesStandAsFiguresAndFarCorpsesGo) {
    using Step = Npc::DrawStep;
    const struct {
        const char* what;
        float distance;
        uint8_t lod;
        bool outOfView;
        bool dead;
        int32_t aiState;
        bool fullUpdate;
        Step step;
    } cases[] = {
        {"near, in view", 10.0f, 1, false, false, 0, false, Step::Pose},
        {"near, out of view, idle", 10.0f, 1, true, false, 0, false, Step::Nothing},
        {"near, out of view, dying", 10.0f, 1, true, true, 0, false, Step::Pose},
        {"near, out of view, on a route", 10.0f, 1, true, false, 4, false, Step::Pose},
        {"far, fine", 60.0f, 2, false, false, 0, false, Step::Nothing},
        {"far, fine, full update asked", 60.0f, 2, false, false, 0, true, Step::Pose},
        {"far, coarse", 60.0f, 4, false, false, 0, false, Step::FaceCamera},
        {"far, coarse corpse", 60.0f, 4, false, true, 0, false, Step::Hide},
        // A character on a route never counts as far: coarse, it still faces the camera.
        {"far, coarse, on a route", 60.0f, 4, false, false, 4, false, Step::FaceCamera},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestNpc npc;
        npc.model.cameraDistance = k.distance;
        npc.model.lod = k.lod;
        npc.model.cullState = k.outOfView ? Renderable::Culled : Renderable::Inside;
        if (k.dead) npc.SetDeathStage(2);
        npc.ai.state = k.aiState;
        npc.fullUpdateRequested = k.fullUpdate;
        EXPECT_EQ(npc.ChooseDrawStep(), k.step);
        // Visibility is set before each Draw because only the Hide step may change it. The check
        // below thus also catches a different step that would switch the model off.
        npc.model.visible = 1;
        npc.Draw();
        EXPECT_EQ(npc.model.visible, k.step == Step::Hide ? 0 : 1);
    }
}

} // namespace
