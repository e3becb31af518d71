// The controller's logic step with scripted input: touches go into the real TouchManager, keys
// into the real InputState, and the test application's clock gives 40 ms steps.
#include "engine/core/MemoryStream.h"
#include "engine/core/System.h"
#include "game/characters/PlayerController.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/support/TestApplication.h"

#include <cmath>
#include <vector>

namespace {

// The idle event's 2000 ms are exactly 50 of these steps, which the step counts below rely on.
constexpr int32_t StepMs = 40;
// The stick's zone, well inside the 480-unit touch space.
constexpr TouchRect PadZone{0.0f, 200.0f, 100.0f, 300.0f};

// Records the timed events the player's state machine is offered.
class RecordingPlayerController : public PlayerController {
public:
    using PlayerController::PlayerController;
    // Notes the event and then passes it on, so the recording leaves the controller's behaviour as
    // it was.
    int32_t HandleTimedEvent(int32_t event, int32_t time) override {
        timedEvents.push_back(event);
        return PlayerController::HandleTimedEvent(event, time);
    }
    std::vector<int32_t> timedEvents;
};

// An object the scripted walk heads for.
class Marker : public Entity {
public:
    explicit Marker(Vec3 at) : at(at) {}
    // Points into the marker itself, so the result is good only while the marker lives.
    const Vec3* GetPosition() const override { return &at; }
    Vec3 at;
};

// Stands for the game's cinematic flag. The hooks read and write it without captures, so it sits
// at file scope and SetUp resets it.
bool cinematic = false;

// Puts one controller on a test actor with a small state machine. Tests push touches or change the
// actor's state, call Step, and read the controller's fields; the recorded events tell when the
// idle event was sent.
class PlayerControllerStepTest : public ActorStateTest {
protected:
    void SetUp() override {
        System::SetApplication(&app, "PlayerControllerStepTest");
        app.SetStepTime(StepMs);
        // Idle is the standing state in which the idle event is timed, Walk breaks that standing,
        // and Held is the state the scripted walk has to lead the actor out of.
        Load({State("Idle"), State("Walk", {{"navigationActionList", 2}}),
              State("Held", {{"StateType", 6}, {"StateLabel", 4}})});
        actor.InitStateMachine(registry.GetMachine(0));
        ASSERT_EQ(actor.SetStateByLabel(PooledString("Idle")), 1);
        // A drawn weapon holds the idle event back, so the actor starts with it put away.
        actor.SetHolstered(true);
        touches.AddKeyZone(PadZone, VirtualPad::PadZoneKey);
        controller = new RecordingPlayerController(&actor);
        cinematic = false;
        PlayerController::hooks.isCinematic = [] { return cinematic; };
        PlayerController::hooks.setCinematic = [](bool on) { cinematic = on; };
    }
    void TearDown() override {
        // The hooks are static and would otherwise reach into the next test. The controller is
        // deleted by hand while the actor, a member, still exists.
        PlayerController::hooks = {};
        delete controller;
        System::SetApplication(nullptr, "");
    }
    // One logic step: the touch queue first, then the controller.
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            touches.Update();
            controller->Update();
        }
    }
    // Adds 1 for each recorded idle event and 0 for other timed events, which the state machine
    // may be offered too.
    int32_t IdleEvents() const {
        int32_t n = 0;
        for (int32_t e : controller->timedEvents) n += e == PlayerController::IdleTimedEvent;
        return n;
    }

    TestApplication app;
    InputState input;
    TouchManager touches;
    TestActor actor{Actor::Kind::Player};
    RecordingPlayerController* controller = nullptr;
};

TEST_F(PlayerControllerStepTest, TheIdleEventComesAfterTwoSecondsOfIdleStandingThenEveryTwo) {
    Step(50); // exactly 2000 ms: the timer is at 0, not below
    EXPECT_EQ(IdleEvents(), 0);
    Step();
    EXPECT_EQ(IdleEvents(), 1);
    // The timer restarts at the full 2000 ms and does not carry the 40 ms it overran. With the
    // overrun carried, the second event would already come on the last of these 50 steps.
    Step(50);
    EXPECT_EQ(IdleEvents(), 1);
    Step();
    EXPECT_EQ(IdleEvents(), 2);
}

TEST_F(PlayerControllerStepTest, MovingDrawingOrTheLowHealthWarningHoldTheIdleEventBack) {
    // 1600 ms pass, leaving 400 on the timer.
    Step(40);
    actor.SetStateByLabel(PooledString("Walk")); // the timer starts over
    Step();
    actor.SetStateByLabel(PooledString("Idle"));
    // Had the step in Walk not restarted the timer, the event would come on the 11th of these
    // steps.
    Step(50);
    EXPECT_EQ(IdleEvents(), 0);
    actor.SetHolstered(false);
    // 2400 ms, longer than the period, yet with the weapon drawn the timer stays full.
    Step(60);
    EXPECT_EQ(IdleEvents(), 0);
    EXPECT_EQ(controller->idleEventTimer, PlayerController::IdleEventPeriodMs);
    actor.SetHolstered(true);
    controller->lowHealthWarning = true;
    // The 51st step is the one on which the event would be due. The warning keeps it from being
    // sent.
    Step(51);
    EXPECT_EQ(IdleEvents(), 0);
    EXPECT_EQ(controller->idleEventTimer, PlayerController::IdleEventPeriodMs); // restarted
}

TEST_F(PlayerControllerStepTest, ADisabledControllerDoesNothing) {
    // A request that the next active step would answer by setting the mode to 0, so it shows
    // whether the step ran.
    controller->SetHudMode(PlayerController::HudModeResetRequest);
    controller->SetEnabled(false);
    touches.PushTouchDown(0, 50, 250);
    // Twice the idle period. The touch manager still runs, so the touch is live while the disabled
    // controller leaves it unclaimed.
    Step(100);
    EXPECT_EQ(IdleEvents(), 0);
    EXPECT_EQ(controller->idleEventTimer, PlayerController::IdleEventPeriodMs);
    EXPECT_EQ(controller->hudMode, PlayerController::HudModeResetRequest);
    EXPECT_EQ(controller->pad.touch, nullptr);
    controller->SetEnabled(true);
    // One enabled step is enough to answer the waiting HUD request and to give the stick the touch
    // that is still down.
    Step();
    EXPECT_EQ(controller->hudMode, 0);
    EXPECT_NE(controller->pad.touch, nullptr);
}

TEST_F(PlayerControllerStepTest, EachStepRunsTheHudsShare) {
    // A shot swells the weapon button; the steps ease it back, and a disabled controller's
    // steps do not.
    controller->OnPlayerFired();
    const float fired = controller->buttonScale;
    ASSERT_GT(fired, 1.0f);
    controller->SetEnabled(false);
    Step(5);
    EXPECT_FLOAT_EQ(controller->buttonScale, fired);
    controller->SetEnabled(true);
    Step();
    EXPECT_LT(controller->buttonScale, fired);
    // Compared within 0.001, as the easing need not land on exactly 1.
    Step(200);
    EXPECT_NEAR(controller->buttonScale, 1.0f, 0.001f);
}

TEST_F(PlayerControllerStepTest, HudModesWrapAndMinusOneResetsOnTheNextStep) {
    struct Case {
        // The stored mode is the remainder by 4 with the sign kept, as C++ gives it: 5 becomes 1,
        // 4 becomes 0, -6 becomes -2. That lets -1 through unchanged as the reset request.
        int32_t given, stored;
    } cases[] = {{5, 1}, {3, 3}, {4, 0}, {-1, -1}, {-6, -2}};
    for (const Case& c : cases) {
        controller->SetHudMode(c.given);
        EXPECT_EQ(controller->hudMode, c.stored) << c.given;
    }
    controller->SetHudMode(-1);
    Step();
    EXPECT_EQ(controller->hudMode, 0);
}

// The rows fit a stick split at 0.4. Without the run key the walk part is stretched to full speed:
// 0.2 / 0.4 = 0.5, and 0.7 is capped at 1. With it only the outer part counts: (0.7 - 0.4) / 0.6 =
// 0.5, and 0.2 gives 0. An untouched stick, or a call without ranges, returns the strength itself.
TEST_F(PlayerControllerStepTest, PadSpeedPicksTheWalkOrRunPartOfTheStick) {
    struct Case {
        float strength;
        bool stickTouched, runKey, withRanges;
        float speed;
    } cases[] = {
        {0.2f, true, false, true, 0.5f},  {0.2f, true, true, true, 0.0f},
        {0.7f, true, true, true, 0.5f},   {0.7f, true, false, true, 1.0f},
        {0.7f, false, false, true, 0.7f}, {0.7f, true, true, false, 0.7f},
        {1.0f, true, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        controller->pad.strength = c.strength;
        controller->stickTouched = c.stickTouched;
        controller->runKeyDown = c.runKey;
        EXPECT_NEAR(controller->GetPadSpeed(c.withRanges), c.speed, 1e-5f)
            << c.strength << " touched " << c.stickTouched << " run " << c.runKey;
        // speedFactor keeps the speed last returned, and asking again with the same input changes
        // nothing.
        EXPECT_EQ(controller->speedFactor, controller->GetPadSpeed(c.withRanges));
    }
}

TEST_F(PlayerControllerStepTest, ATouchOnTheStickWalksAndALockedStickIgnoresIt) {
    // 21 units right of the down point: strength 0.7, inside the walk radius.
    touches.PushTouchDown(0, 50, 250);
    // The stick must take the touch at its down point first, since strength is measured from
    // there: 21 units give 0.7, so the full radius is 30.
    Step();
    touches.PushTouchMove(0, 71, 250);
    Step();
    EXPECT_TRUE(controller->stickTouched);
    EXPECT_FALSE(controller->runKeyDown);
    // The run key is up, so 0.7 lies past the walk part and counts as full walking speed.
    EXPECT_NEAR(controller->GetPadSpeed(true), 1.0f, 1e-5f);
    Vec3 direction;
    controller->GetPadDirection(direction);
    // The direction has length 1 whatever the strength; how far the stick is pushed shows up in
    // the speed alone.
    EXPECT_NEAR(std::hypot(direction.x, direction.y), 1.0f, 1e-5f);
    EXPECT_EQ(direction.z, 0.0f);
    touches.PushTouchUp(0, 71, 250);
    Step(2);
    EXPECT_FALSE(controller->stickTouched);

    controller->SetControlsLocked(true);
    // Locking switches off the touch zone itself, so a new touch in it never gets to the stick.
    EXPECT_FALSE(touches.FindKeyZoneByKey(VirtualPad::PadZoneKey)->enabled);
    touches.PushTouchDown(1, 50, 250);
    Step();
    touches.PushTouchMove(1, 71, 250);
    Step();
    EXPECT_FALSE(controller->stickTouched);
    EXPECT_EQ(controller->GetPadSpeed(true), 0.0f);
    // Locking leaves aim mode alone; the count goes up on unlocking.
    EXPECT_EQ(controller->aimModeExits, 0);
    controller->SetControlsLocked(false); // and leaves aim mode
    EXPECT_TRUE(touches.FindKeyZoneByKey(VirtualPad::PadZoneKey)->enabled);
    EXPECT_EQ(controller->aimModeExits, 1);
}

TEST_F(PlayerControllerStepTest, KeySevenIsReleasedOnceNoTouchHoldsItsZone) {
    touches.AddKeyZone({300.0f, 200.0f, 400.0f, 300.0f}, PlayerController::ClaimedHoldKey);
    touches.PushTouchDown(0, 350, 250);
    Step();
    EXPECT_TRUE(input.IsKeyDown(PlayerController::ClaimedHoldKey));
    // The zone's own release never comes (the touch is dropped, say by a menu).
    touches.ClearTouches();
    Step();
    EXPECT_TRUE(input.IsKeyDown(PlayerController::ClaimedHoldKey)); // the release is queued
    Step();
    EXPECT_FALSE(input.IsKeyDown(PlayerController::ClaimedHoldKey));
}

// During a cinematic the idle timer stands still, while a walk target still steers the actor: it
// replaces the stick as the source of both speed and direction.
TEST_F(PlayerControllerStepTest, ACinematicStepOnlyRunsTheScriptedWalk) {
    cinematic = true;
    // 2400 ms, past the idle period, so a running timer would show.
    Step(60);
    EXPECT_EQ(IdleEvents(), 0);
    EXPECT_EQ(controller->idleEventTimer, PlayerController::IdleEventPeriodMs);

    // Ahead along y and 3 units up. The expected direction is (0, 1, 0): the height is dropped and
    // the rest scaled to length 1.
    Marker target({0.0f, 10.0f, 3.0f});
    controller->walkToTarget = &target;
    actor.SetStateByLabel(PooledString("Held"));
    ASSERT_EQ(actor.stateIndex, Index("Held"));
    Step();
    EXPECT_TRUE(cinematic);                     // set again after the step
    EXPECT_EQ(actor.stateIndex, Index("Idle")); // action 1, the first state of label 1
    EXPECT_EQ(controller->GetPadSpeed(true), PlayerController::WalkToTargetSpeed);
    Vec3 direction;
    controller->GetPadDirection(direction);
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, 1.0f, 1e-6f);
    EXPECT_EQ(direction.z, 0.0f);

    Entity horse;
    actor.ridden = &horse;
    EXPECT_EQ(controller->GetPadSpeed(false), PlayerController::WalkToTargetRidingSpeed);
    // The horse and the marker are locals that die before the fixture's actor and controller, so
    // both pointers are cleared here.
    actor.ridden = nullptr;
    controller->walkToTarget = nullptr;
}

TEST_F(PlayerControllerStepTest, TheCameraByteKeepsOnlyItsLowBit) {
    struct Case {
        uint8_t saved;
        int32_t loaded;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    for (const Case& c : cases) {
        // Starts from the opposite value, so a load that stored nothing would fail the check.
        controller->outsideCamera = 1 - c.loaded;
        MemoryStream in(&c.saved, 1, PooledString());
        ASSERT_TRUE(controller->LoadCameraMode(in));
        EXPECT_EQ(controller->outsideCamera, c.loaded) << int(c.saved);
    }
    // With no byte to read the load reports failure.
    MemoryStream empty(nullptr, 0, PooledString());
    EXPECT_FALSE(controller->LoadCameraMode(empty));
}

TEST_F(PlayerControllerStepTest, TheControllerAndThePlayerLetGoOfEachOther) {
    EXPECT_EQ(actor.controller, controller);
    {
        // The inner scope covers the first order of destruction: the controller goes while its
        // character lives on, and the character's pointer must become null.
        TestActor other{Actor::Kind::Player};
        auto* second = new PlayerController(&other);
        delete second; // the character takes back its own controller
        EXPECT_EQ(other.controller, nullptr);
    }
    // On the heap so that it can be deleted before its controller, the reverse order.
    auto* player = new TestActor(Actor::Kind::Player);
    player->InitStateMachine(registry.GetMachine(0));
    auto* third = new PlayerController(player);
    delete player; // the controller outlives its player
    EXPECT_EQ(third->GetControlledPlayer(), nullptr);
    EXPECT_EQ(third->actor, nullptr);
    // A step with no player left must run through without reaching for one.
    third->Update();
    delete third;
}

} // namespace
