// The player in cover: taking it within reach, the marker of a reachable cover, leaving it,
// the end of a slide along the edge, the turn limits while aiming out, the camera switches and
// the camera target the cover cameras follow.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/Cover.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "tests/game/characters/Headings.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/game/characters/player/TestPlayer.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ground_fixture;

namespace {

using namespace headings;

// Edge values giving side 1 (the side facing +y) the corner bits start and end and the low bit.
std::vector<float> SideOne(bool start, bool end, bool low) {
    // The twelve values are read by position: the start corner at index 2, the end corner at index
    // 5 and the low bit at index 9. SideOne(true, true, false) gives ones at 2 and 5 alone.
    return {0, 0, start ? 1.0f : 0.0f, 0, 0, end ? 1.0f : 0.0f, 0, 0, 0, low ? 1.0f : 0.0f, 0, 0};
}

// The camera at the origin's back, looking along heading (0 looks along +y).
struct CameraRig {
    explicit CameraRig(float heading = 0.0f)
        : node(Vec3{0.0f, -10.0f, 1.5f}, AboutZ(heading)), manager(&node) {
        node.UpdateTransform();
    }
    // The node is declared before the manager because members are built in that order and the
    // manager takes the node's address. It also outlives the manager when the rig goes.
    CameraNode node;
    CameraManager manager;
};

class PlayerCoverTest : public ActorStateTest {
protected:
    void SetUp() override {
        RenderScene::SetCurrent(&scene);
        // The controller and the inventory are kept by no member here. Both are reached through
        // their GetInstance calls, and TearDown destroys them, so each test gets a new pair.
        new PlayerController(&player);
        new Inventory();
        player.definition = &definition;
        // Builds a cover state, which is StateType 1, from its action and its label. The tests
        // rely on both numbers: the action decides the cover side, and the label is a second
        // number that differs from state to state.
        auto cover = [](const char* name, int32_t action, int32_t label) {
            return State(name,
                         {{"StateType", 1}, {"coverActionList", action}, {"StateLabel", label}});
        };
        // Only AimOut is given this transition to Idle and its window. Stopping to aim therefore
        // succeeds from AimOut and fails from Stand, and the two aiming tests need that
        // difference.
        auto [stop, stopWindow] = TimedOn(9, "Idle", 0);
        Load({State("Stand"), State("Run"), cover("FarLowEntry", 27, 27), cover("FarEntry", 28, 28),
              cover("NearEntry", 26, 26), cover("Idle", 0, 60), cover("LeanOne", 2, 61),
              cover("LeanTwo", 1, 62), cover("Other", 3, 63),
              State("AimOut", {{"StateType", 1}, {"coverActionList", 40}}, {stopWindow}, {stop}),
              State("AimWalk", {{"navigationActionList", 28}})});
        player.InitStateMachine(registry.GetMachine(0));
        player.SetState(Index("Stand"), true);
        for (Camera* c : {&lowCamera, &highCamera})
            c->settings.cameraType = CameraSettings::FixedCamera;
        // The tests recognise a camera by the address of its settings, so the low and the high
        // cover camera are separate members that live as long as the player.
        player.coverCameraLow = &lowCamera;
        player.coverCamera = &highCamera;
        recorder = std::make_unique<RecordingController>(&player);
        playerController = player.controller;
    }
    void TearDown() override {
        player.AllocateSlots(0);
        // The recorder belongs to the fixture, so the controller that SetUp found is put back
        // before the player controller is destroyed.
        player.controller = playerController;
        DestroyPlayerController();
        delete Inventory::GetInstance();
        ActorStateTest::TearDown();
    }
    PlayerController& Controller() { return *PlayerController::GetInstance(); }
    const char* Current() const { return player.currentState->GetData()->name->c_str(); }
    // A cover 4 wide and 1 deep whose side 1 faces the player at distance along -y from the
    // origin; height 1 for low cover, 2 otherwise.
    Cover& CoverAhead(float distance, std::vector<float> edges, float height = 1.0f) {
        // The centre lies half the depth behind the near face. Distance 2.5 gives centre y -3 and
        // a face at y -2.5. Half the height as z puts the bottom on the ground.
        Cover& c =
            covers.Add(edges, {}, {0.0f, -distance - 0.5f, height / 2}, {4.0f, 1.0f, height});
        level.world.RebuildTree();
        return c;
    }
    // The player in cover at side 1 of cover, its back to the wall at x.
    void InCover(Cover& cover, float x) {
        // With a cover at distance 2.5 the face is at y -2.5, so y -2.3 is the 0.2 that high cover
        // keeps from the wall. Callers must use that distance for the pose to fit.
        StandOnGround(player, {x, -2.3f, 0.0f}, AboutZ(Pi));
        player.coverSource = &cover;
        player.coverPointIndex = 1;
        player.SetMoveMode(Actor::ModeCover);
        // Cleared after the mode change so that a test starts with neither the low bit 0x4 nor a
        // corner bit. A test that wants flags must set them after this call.
        player.coverFlags = 0;
    }

    RenderScene scene;
    GroundLevel level{FlatGround()};
    CoverFixture covers;
    PlayerDef definition;
    TestPlayer player;
    Camera lowCamera, highCamera;
    std::unique_ptr<RecordingController> recorder;
    ActorController* playerController = nullptr;
};

// The distances 4.9 and 5.1 lie on either side of the reach of 5. The refused case comes last and
// checks that state, mode and camera are those from before the call.
TEST_F(PlayerCoverTest, CoverIsTakenWithinFiveUnitsAndLeavesThePlayerAsItWasBeyond) {
    CameraRig camera;
    struct Case {
        float distance;
        bool low, taken;
        const char* entered;
    } cases[] = {{4.9f, true, true, "FarLowEntry"},
                 {4.9f, false, true, "FarEntry"},
                 {5.1f, false, false, "Stand"}};
    for (const Case& c : cases) {
        // The cover of the previous case has to go, or the player could take that one instead of
        // the cover under test.
        covers.covers.clear();
        Cover& cover = CoverAhead(c.distance, SideOne(true, true, c.low), c.low ? 1.0f : 2.0f);
        player.SetMoveMode(Actor::ModeGround);
        player.SetState(Index("Stand"), true);
        StandOnGround(player, {});
        const CameraSettings* before = camera.manager.GetActiveCamera();
        EXPECT_EQ(player.TakeCover(), c.taken) << c.distance;
        EXPECT_STREQ(Current(), c.entered);
        if (!c.taken) {
            EXPECT_EQ(player.GetMoveMode(), Actor::ModeGround);
            EXPECT_EQ(player.savedCoverCamera, nullptr);
            EXPECT_EQ(camera.manager.GetActiveCamera(), before);
            continue;
        }
        EXPECT_EQ(player.coverSource, &cover);
        EXPECT_EQ(player.coverPointIndex, 1);
        EXPECT_EQ(player.GetMoveMode(), Actor::ModeCover);
        // Both corners are marked in the edge values, yet only the low bit may be set on entry:
        // the player stands mid-wall, 2 units from either end.
        EXPECT_EQ(player.coverFlags, c.low ? 0x4 : 0);
        // Off the wall by 0.4 in low cover and 0.2 in high, on the ground.
        EXPECT_NEAR(player.coverPosition.y, -c.distance + (c.low ? 0.4f : 0.2f), 1e-4f);
        EXPECT_NEAR(player.coverPosition.z, 0.0f, 1e-4f);
        // Facing the wall, the cover camera of its height active.
        EXPECT_NEAR(AngleBetween(HeadingOf(player.coverRotation), 0.0f), 0.0f, 1e-4f);
        EXPECT_EQ(camera.manager.GetActiveCamera(),
                  c.low ? &lowCamera.settings : &highCamera.settings);
        player.ExitCover(false);
        EXPECT_EQ(player.GetMoveMode(), Actor::ModeGround);
        EXPECT_EQ(player.savedCoverCamera, nullptr);
    }
}

TEST_F(PlayerCoverTest, ASideWithoutAnEdgeIsNoCover) {
    // Three units is well within reach and all twelve edge values are 0, so the refusal can only
    // come from the missing edge.
    CoverAhead(3.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    StandOnGround(player, {});
    EXPECT_FALSE(player.TakeCover());
    EXPECT_EQ(player.coverSource, nullptr);
    EXPECT_EQ(player.GetMoveMode(), Actor::ModeGround);
}

TEST_F(PlayerCoverTest, LeavingCoverRunsOnWhenAskedAndDoesNothingOutsideCover) {
    CameraRig camera;
    CoverAhead(2.0f, SideOne(true, true, false), 2.0f);
    StandOnGround(player, {});
    // The player is still on foot here. Even with running on requested, the call must not enter
    // Run; the same call after TakeCover does.
    player.ExitCover(true);
    EXPECT_STREQ(Current(), "Stand");
    ASSERT_TRUE(player.TakeCover());
    player.ExitCover(true);
    EXPECT_STREQ(Current(), "Run");
    EXPECT_EQ(player.GetMoveMode(), Actor::ModeGround);
}

TEST_F(PlayerCoverTest, TheMarkerShowsWithinTwoAndAHalfUnitsUnlessAWallHidesIt) {
    auto marker = [this](float distance) {
        covers.covers.clear();
        Cover& cover = CoverAhead(distance, SideOne(true, true, false), 2.0f);
        // The cover starts hidden, so a visible one proves that UpdateCoverHint showed it. In the
        // refused cases it must stay hidden.
        cover.SetHidden(true);
        StandOnGround(player, {});
        player.UpdateCoverHint();
        const bool shown = player.coverHint == &cover;
        EXPECT_EQ(cover.IsHidden(), !shown) << distance;
        return shown;
    };
    EXPECT_TRUE(marker(2.4f));
    EXPECT_FALSE(marker(2.6f));
    // Out of the ground mode the marker goes.
    ASSERT_TRUE(marker(2.4f));
    player.SetMoveMode(Actor::ModeCameraHold);
    player.UpdateCoverHint();
    EXPECT_EQ(player.coverHint, nullptr);
    player.SetMoveMode(Actor::ModeGround);
    // A wall that blocks the player between it and the cover hides the marker; one beyond
    // the cover does not.
    level.Add(Block(-4.0f, 3.0f, 0.2f, 0x4001));
    EXPECT_TRUE(marker(2.4f));
    // The cover's face is at y -2.4 and its back at y -3.4. The earlier wall at y -4 stands behind
    // it, while this one at y -1 stands between it and the player at the origin.
    level.Add(Block(-1.0f, 3.0f, 0.2f, 0x4001));
    EXPECT_FALSE(marker(2.4f));
}

// The cover is 4 wide, so its ends are at x -2 and 2, and a slide of 0.1 from 1.9 reaches the end.
// CheckCoverEdge returns true while the wall goes on; otherwise it returns false and sends one
// event: 24 or 25 for a corner, 23 for a dead end.
TEST_F(PlayerCoverTest, ASlideOffTheEndOfTheCoverStopsAndTellsTheControllerWhichEnd) {
    player.controller = recorder.get();
    struct Case {
        bool start, end;
        int32_t flagsBefore;
        float x, dx;
        int32_t event; // -1: the slide goes on
    } cases[] = {
        {true, true, 0, 0.0f, 0.1f, -1},   // the wall goes on
        {true, true, 0, 1.9f, 0.1f, 24},   // toward side 2, whose corner the edge has
        {true, false, 0, 1.9f, 0.1f, 23},  // a dead end on that side
        {true, true, 0, -1.9f, -0.1f, 25}, // toward side 1
        {false, true, 0, -1.9f, -0.1f, 23},
        {true, true, 0x1, 1.9f, 0.1f, 23}, // both corners known: a dead end
    };
    for (const Case& c : cases) {
        covers.covers.clear();
        Cover& cover = CoverAhead(2.5f, SideOne(c.start, c.end, false), 2.0f);
        InCover(cover, c.x);
        // Set after InCover, which zeroes the flags.
        player.coverFlags = c.flagsBefore;
        recorder->events.clear();
        const Vec3 d{c.dx, 0.0f, 0.0f};
        // The pending position is where the slide would end, and d is the step that leads there.
        // The two must agree, as they would in a real move.
        player.pendingMotion.position = {c.x + c.dx, -2.3f, 0.0f};
        EXPECT_EQ(player.CheckCoverEdge(d), c.event < 0) << c.x << " " << c.start << c.end;
        if (c.event < 0) {
            EXPECT_TRUE(recorder->events.empty());
        } else {
            ASSERT_EQ(recorder->events.size(), 1u) << c.x;
            EXPECT_EQ(recorder->events[0], c.event) << c.x << " " << c.start << c.end;
            // The position kept is the one before the step: 1.9 and not 2.0.
            EXPECT_NEAR(player.preCoverPosition.x, c.x, 1e-5f);
        }
    }
}

TEST_F(PlayerCoverTest, TheWallHeightDecidesLowCoverAndSwitchesTheCamera) {
    CameraRig camera;
    Cover& cover = CoverAhead(2.5f, SideOne(true, true, true), 1.0f);
    // InCover leaves the low bit clear, so the flag and the camera checked below come from
    // CheckCoverHeight alone.
    InCover(cover, 0.0f);
    player.pendingMotion.position = {0.0f, -2.3f, 0.0f};
    player.CheckCoverHeight({0.1f, 0.0f, 0.0f});
    EXPECT_EQ(player.coverFlags & 0x4, 0x4);
    EXPECT_EQ(camera.manager.GetActiveCamera(), &lowCamera.settings);
    // Unchanged, nothing switches again.
    const size_t controllers = camera.manager.GetControllerCount();
    player.CheckCoverHeight({0.1f, 0.0f, 0.0f});
    EXPECT_EQ(camera.manager.GetControllerCount(), controllers);
}

// Side 2 may turn from 0 to a quarter turn and side 1 from minus a quarter turn to 0. The views
// reach past both limits: 2.8 on side 2 must still end at or below 1.571, and -2.5 at or above 0.
TEST_F(PlayerCoverTest, AimingOutOfCoverTurnsAtMostAQuarterTurnFromTheWall) {
    Cover& cover = CoverAhead(2.5f, SideOne(true, true, false), 2.0f);
    Controller().aiming = true;
    struct Case {
        uint8_t side;
        float lowest, highest;
    } sides[] = {{2, 0.0f, Pi / 2}, {1, -Pi / 2, 0.0f}};
    for (const Case& s : sides)
        for (float view : {-2.5f, -1.2f, -0.4f, 0.0f, 0.5f, 1.3f, 2.8f}) {
            CameraRig camera(view);
            // Each view starts again with the back to the wall, half a turn away and outside both
            // ranges, so a single step must bring the heading within the limits.
            InCover(cover, 0.0f);
            player.coverSide = s.side;
            player.MoveCover(40);
            // The wall is at heading 0 from the player.
            const float h = AngleBetween(HeadingOf(*player.GetRotation()), 0.0f);
            EXPECT_GE(h, s.lowest - 1e-3f) << int(s.side) << " " << view;
            EXPECT_LE(h, s.highest + 1e-3f) << int(s.side) << " " << view;
        }
    Controller().aiming = false;
}

// The side comes from the state's cover action: actions 2 and 3 give side 1, action 1 gives side 2
// and action 0 gives none.
TEST_F(PlayerCoverTest, TheCoverSideFollowsTheCoverStatesActions) {
    Cover& cover = CoverAhead(2.5f, SideOne(true, true, false), 2.0f);
    InCover(cover, 0.0f);
    struct Case {
        const char* state;
        uint8_t side;
    } cases[] = {{"LeanOne", 1}, {"Other", 1}, {"LeanTwo", 2}, {"Idle", 0}};
    for (const Case& c : cases) {
        // Forced because these states have no transitions between them.
        player.forceStateChange = true;
        player.SetState(Index(c.state), true);
        EXPECT_EQ(player.coverSide, c.side) << c.state;
    }
    // An index that names no state is refused with 0.
    EXPECT_EQ(player.SetState(-1, true), 0);
}

TEST_F(PlayerCoverTest, TheCameraTargetEasesTowardThePlayerInCoverAndMirrorsForSideTwo) {
    Cover& cover = CoverAhead(2.5f, SideOne(true, true, false), 2.0f);
    StandOnGround(player, {});
    EXPECT_NEAR(player.GetCameraTargetPosition().y, 0.0f, 1e-6f);
    InCover(cover, 1.0f);
    player.coverSide = 0;
    // Without displacement the easing toward the player is the only thing that moves the target.
    player.committedMotion.displacement = {};
    // A tenth of the way each call.
    EXPECT_NEAR(player.GetCameraTargetPosition().x, 0.1f, 1e-5f);
    // Every call moves the target, so an extra call would change all later figures. From 0.1 a
    // tenth of the remaining 0.9 gives 0.19.
    EXPECT_NEAR(player.GetCameraTargetPosition().x, 0.19f, 1e-5f);
    EXPECT_EQ(player.GetCameraTargetScale().x, 1.0f);
    // Aiming, a fifth of the way, and side 2 mirrors the cover cameras.
    Controller().aiming = true;
    player.coverSide = 2;
    // A fifth of the remaining 0.81 is 0.162, which added to 0.19 gives 0.352.
    EXPECT_NEAR(player.GetCameraTargetPosition().x, 0.352f, 1e-5f);
    EXPECT_EQ(player.GetCameraTargetScale().x, -1.0f);
    Controller().aiming = false;
    // The side is still 2, so mirroring needs both side 2 and aiming.
    EXPECT_EQ(player.GetCameraTargetScale().x, 1.0f);
}

TEST_F(PlayerCoverTest, TheCameraHoldKeepsTheTargetAndGivesTheCameraBackWhenItEnds) {
    CameraRig camera;
    CameraSettings before;
    camera.manager.SetCamera(&before, 0, 1.0f, -1, false);
    StandOnGround(player, {2.0f, 3.0f, 0.0f});
    player.SetMoveMode(Actor::ModeCameraHold);
    EXPECT_EQ(player.savedHoldCamera, &before);
    // Another camera is made active during the hold, so that getting the first one back proves a
    // restore and not merely that nothing changed.
    camera.manager.SetCamera(&highCamera.settings, 0, 1.0f, -1, false);
    player.SetMoveMode(Actor::ModeGround);
    EXPECT_EQ(player.savedHoldCamera, nullptr);
    EXPECT_EQ(camera.manager.GetActiveCamera(), &before);
    // Back in the hold, the target stays where leaving it put it, however the player moves.
    player.SetMoveMode(Actor::ModeCameraHold);
    StandOnGround(player, {7.0f, 3.0f, 0.0f});
    EXPECT_NEAR(player.GetCameraTargetPosition().x, 2.0f, 1e-6f);
    // Ends the hold while the local settings still exist, because the player's saved camera points
    // at them.
    player.SetMoveMode(Actor::ModeGround);
}

TEST_F(PlayerCoverTest, AimingStartsOnFootOrInCoverAndRemembersTheCamera) {
    CameraRig camera;
    CameraSettings active;
    camera.manager.SetCamera(&active, 0, 1.0f, -1, false);
    player.SetMoveMode(Actor::ModeCameraHold);
    // A refused start must leave the aiming flag unset as well as return false.
    EXPECT_FALSE(player.StartAiming());
    EXPECT_FALSE(player.aiming);
    player.SetMoveMode(Actor::ModeGround);
    EXPECT_TRUE(player.StartAiming());
    EXPECT_TRUE(player.aiming);
    EXPECT_EQ(player.savedAimCamera, &active);
    // Without a transition for the stop event aiming goes on.
    EXPECT_FALSE(player.StopAiming());
    EXPECT_TRUE(player.aiming);
}

TEST_F(PlayerCoverTest, StoppingToAimInCoverGoesBackToTheCoverPoseAndTheCamera) {
    CameraRig camera;
    CameraSettings before;
    camera.manager.SetCamera(&before, 0, 1.0f, -1, false);
    Cover& cover = CoverAhead(2.5f, SideOne(true, true, false), 2.0f);
    InCover(cover, 0.0f);
    // The active camera is remembered at this moment, so aiming has to start before the next line
    // switches to another one.
    ASSERT_TRUE(player.StartAiming());
    camera.manager.SetCamera(&highCamera.settings, 0, 1.0f, -1, false);
    player.forceStateChange = true;
    player.SetState(Index("AimOut"), true);
    // With forcing off again, StopAiming has to pass the state's own rules, which the refusal
    // below depends on.
    player.forceStateChange = false;
    // Not a state whose end records the pose itself.
    player.GetStateDef(Index("AimOut"))->flags &= ~uint32_t(ActorStateDef::CoverLeaving);
    player.preCoverPosition = {0.5f, -2.3f, 0.0f};
    player.preCoverRotation = AboutZ(Pi);
    // The player is moved and turned away from the recorded pose, so ending at x 0.5 and heading
    // Pi shows that the pose was restored.
    StandOnGround(player, {0.9f, -2.0f, 0.0f}, AboutZ(2.5f));
    // A state the animation leads refuses.
    player.GetStateDef(Index("AimOut"))->flags |= ActorStateDef::NotInterruptible;
    EXPECT_FALSE(player.StopAiming());
    EXPECT_TRUE(player.aiming);
    player.GetStateDef(Index("AimOut"))->flags &= ~uint32_t(ActorStateDef::NotInterruptible);
    EXPECT_TRUE(player.StopAiming());
    EXPECT_STREQ(Current(), "Idle");
    EXPECT_FALSE(player.aiming);
    EXPECT_EQ(player.savedAimCamera, nullptr);
    EXPECT_EQ(camera.manager.GetActiveCamera(), &before);
    EXPECT_EQ(player.GetMoveMode(), Actor::ModeCover);
    EXPECT_NEAR(player.GetPosition()->x, 0.5f, 1e-6f);
    EXPECT_NEAR(AngleBetween(HeadingOf(*player.GetRotation()), Pi), 0.0f, 1e-5f);
}

// The muzzle sits 0.3 to the side, so facing the aim point would shoot past it. At distance 8 the
// body must turn until the sine of the turn is 0.3 / 8, about 0.0375 radians.
TEST_F(PlayerCoverTest, AimingTurnsTheBodySoThatAnOffsetMuzzleFiresAtTheAimPoint) {
    WeaponDef rifle;
    rifle.weaponType = 1;
    player.AllocateSlots(1);
    player.SetWeapon(0, &rifle);
    player.SelectWeapon(0, false, false);
    // The muzzle to the player's right (-x) and ahead, pointing where the player faces.
    SceneNode muzzle;
    const Vec3 forward = scene.GetForwardAxis();
    // The muzzle has to point along -y, the way the player faces at heading 0. If the scene's
    // forward axis is +y it takes half a turn; the assertion below confirms the result.
    const Quat muzzleRotation = forward.y > 0.0f ? AboutZ(Pi) : Quat{};
    muzzle.SetPositionRotation({-0.3f, -0.5f, 1.4f}, muzzleRotation);
    muzzle.RefreshWorldMatrix();
    Vec3 direction;
    QuaternionRotateVector(direction, muzzle.GetWorldRotation(), forward);
    ASSERT_NEAR(direction.y, -1.0f, 1e-5f);
    player.GetSlot(0)->muzzleNodes.push_back(&muzzle);
    player.SetState(Index("AimWalk"), true);
    Controller().aiming = true;
    StandOnGround(player, {});
    player.aimPoint = {0.0f, -8.0f, 1.0f};
    player.MoveGround(40);
    // Half the turn in one step, from facing straight at the aim point.
    const float turn = 2.0f * AngleBetween(HeadingOf(*player.GetRotation()), 0.0f);
    // Without this a body that never turned would be reported only as a miss; the expected turn is
    // well above 0.01.
    EXPECT_GT(std::abs(turn), 0.01f);
    // The muzzle's offset (-0.3, -0.5) turned by the full angle about z, and below it the firing
    // direction (0, -1) turned likewise.
    const Vec3 b{-0.3f * std::cos(turn) + 0.5f * std::sin(turn),
                 -0.3f * std::sin(turn) - 0.5f * std::cos(turn), 0.0f};
    const Vec3 d{std::sin(turn), -std::cos(turn), 0.0f};
    const float px = player.aimPoint.x - b.x, py = player.aimPoint.y - b.y;
    // The cross product is 0 when the aim point lies on the line of fire through the muzzle.
    EXPECT_NEAR(px * d.y - py * d.x, 0.0f, 1e-3f);
    Controller().aiming = false;
    // The slot holds a pointer to the local muzzle node and lasts until TearDown, so the pointer
    // is removed before the node goes.
    player.GetSlot(0)->muzzleNodes.clear();
}

} // namespace
