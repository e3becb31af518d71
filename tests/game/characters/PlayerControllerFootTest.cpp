// The controller's on-foot step with scripted keys (40 ms steps of the test clock): the events
// the buttons send, the hip-fire hold, the context button's frame, aim mode by tap and hold,
// and the player turning toward what it uses.
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/InteractionTrigger.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/CameraNode.h"
#include "scene/models/ModelInstance.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The waits in the tests are counted in steps of this length, so another value moves the limits
// they probe: 3000 ms of hip-fire hold is 75 steps, and 480 ms of aim key is 12.
constexpr int32_t StepMs = 40;
constexpr int32_t FireKey = 5;
constexpr int32_t PressEvent = 2;
constexpr int32_t ReleaseEvent = 3;
constexpr int32_t NeutralEvent = 13;
constexpr int32_t AimingTimedEvent = 8;
constexpr int32_t FireParam = 1;
constexpr int32_t ContextParam = 4;
// Records are numbered 0 to 79, which takes in the highest element used here, 77. A smaller count
// would leave the controller without the elements whose frames, visibility and areas the tests
// check.
constexpr int32_t OnFootRecords = 80;
// The aim button's element: at x 580, y 40 (doubled units), 120 by 80.
constexpr int32_t AimElement = 58;
// The use icon's area: x 385 to 585, y 20 to 420 in HUD units.
constexpr int32_t UseIconArea = 77;

// Builds a layout of plain hidden sprites in which record r stands at x = 10 * r, y = 40 and
// starts on frame r. Since an element's number gives its place, expected rectangles can be worked
// out from the number. Positions and sizes are in doubled units, halved when the layout is used.
std::vector<uint8_t> Layout(int32_t records) {
    LayoutWriter writer;
    for (int32_t r = 0; r < records; ++r) {
        const size_t at = writer.Add(GuiLevel::SpriteRecordType, int16_t(r * 10), 40);
        writer.SetWord(at, GuiLevel::SpriteWord, 0);
        writer.SetWord(at, GuiLevel::FrameWord, int16_t(r));
        writer.SetWord(at, GuiLevel::AnimWord, -1);
        // Elements start hidden, so a later check that one is visible proves that the controller
        // turned it on.
        writer.SetWord(at, GuiLevel::VisibleWord, 0);
        writer.SetWord(at, GuiLevel::TextureWord, -1);
        writer.SetWord(at, GuiLevel::TweenWord, GuiLevel::NoTween);
        writer.SetWord(at, GuiLevel::AlphaWord, 255);
        // Record 58 is at x 580, y 40. Halved, the rectangle runs from 290 to 290 + 60 = 350
        // across and from 20 to 20 + 40 = 60 down, the values the aim zone test expects back.
        if (r == AimElement) {
            writer.SetWord(at, GuiLevel::WidthWord, 120);
            writer.SetWord(at, GuiLevel::HeightWord, 80);
        }
        // Halved, record 77 runs from 770 / 2 = 385 to 385 + 200 = 585 across and from 20 to 20 +
        // 400 = 420 down. The icon at (480, 320) and the taps around it must lie inside this.
        if (r == UseIconArea) {
            writer.SetWord(at, GuiLevel::WidthWord, 400);
            writer.SetWord(at, GuiLevel::HeightWord, 800);
        }
    }
    return writer.Build();
}

// Records the events and timed events the player's state machine is offered.
class RecordingController : public PlayerController {
public:
    using PlayerController::PlayerController;
    // Notes the event before passing it on, so one the state machine refuses is counted too. The
    // base result is returned unchanged, and the controller behaves as it would without the
    // recording.
    int32_t HandleEvent(int32_t event, int32_t time, int32_t param) override {
        events.emplace_back(event, param);
        return PlayerController::HandleEvent(event, time, param);
    }
    int32_t HandleTimedEvent(int32_t event, int32_t time) override {
        timedEvents.push_back(event);
        return PlayerController::HandleTimedEvent(event, time);
    }
    // Both halves of the pair must match: the same event number with another button's param is not
    // counted. The list grows until a test clears it, so counts are totals since the last clear.
    int32_t Count(int32_t event, int32_t param) const {
        return int32_t(std::count(events.begin(), events.end(), std::make_pair(event, param)));
    }
    std::vector<std::pair<int32_t, int32_t>> events;
    std::vector<int32_t> timedEvents;
};

// A character placed in the world: it has a transform to turn.
class PlacedActor : public TestActor {
public:
    // The transform is made in the constructor, so the rotation can be read after a turn and the
    // position is known from the start.
    PlacedActor(Kind kind, Vec3 at) : TestActor(kind) { EnsureTransform().position = at; }
    // Whether its state lets it stop aiming.
    bool StopAiming() override { return stopAllowed; }
    // True by default, so aim mode ends when asked. A test sets it to false to play a state that
    // refuses, which a forced exit must override.
    bool stopAllowed = true;
};

// An object to use.
class Marker : public Entity {
public:
    explicit Marker(Vec3 at) : at(at) {}
    // Hands out the address of the member, so whatever keeps the pointer or the marker itself must
    // let go before the marker is destroyed.
    const Vec3* GetPosition() const override { return &at; }
    Vec3 at;
};

// Drives a controller over a test actor with a scripted application clock, input and touch state.
// Time passes only in the steps a test asks for, so counts of events per step are exact.
class PlayerControllerFootTest : public ActorStateTest {
protected:
    void SetUp() override {
        System::SetApplication(&app, "PlayerControllerFootTest");
        app.SetStepTime(StepMs);
        DataPackWriter pack;
        // Both layouts get the same records, so element numbers mean the same place in either one.
        pack.Add("gui_level1.level", Layout(OnFootRecords));
        pack.Add("gui_level2.level", Layout(OnFootRecords));
        ASSERT_TRUE(pack.Save(dir.File("gui")));
        ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
        // The states stand for what the controller can start, and they are found by label number:
        // 94 for using an object, 93 and 92 for a character without and with dialogue, 7 and 6 for
        // the two ways a weapon switch completes. Idle has no number, so remaining in it shows
        // that nothing was started.
        Load({State("Idle"), State("Use", {{"StateLabel", 94}}),
              State("Greet", {{"StateLabel", 93}}), State("Talk", {{"StateLabel", 92}}),
              State("Switch", {{"StateLabel", 7}}), State("Draw", {{"StateLabel", 6}}),
              State("CoverStrike", {{"StateType", 1}, {"coverActionList", 27}})});
        actor.InitStateMachine(registry.GetMachine(0));
        ASSERT_EQ(actor.SetStateByLabel(PooledString("Idle")), 1);
        actor.SetHolstered(true);
        // Created last, when the layouts are loaded and the actor already has a state and a
        // holstered weapon.
        controller = new RecordingController(&actor);
    }
    void TearDown() override {
        // The hooks are static and outlive the fixture. Without this reset, a tutorial or dialogue
        // answer set by one test would still apply in the next.
        PlayerController::hooks = {};
        // The controller goes while the actor and the application are still there. If setup
        // stopped early the pointer is still null, and deleting null does nothing.
        delete controller;
        System::SetApplication(nullptr, "");
    }
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            // Touches are brought up to date first, so a touch pushed before the step is seen by
            // the controller in that same step.
            touches.Update();
            controller->Update();
        }
    }
    // Key down for `steps` steps, then up.
    void Tap(int32_t key, int32_t steps) {
        input.SetKeyDown(key);
        Step(steps);
        input.SetKeyUp(key);
        // The release needs a step of its own to be noticed, so a tap takes steps + 1 steps in
        // all, and the last of them is already one without the key.
        Step();
    }
    GuiLevel* OnFoot() const { return layouts.GetLevel(PlayerController::OnFootLayout); }

    TempDir dir;
    GuiLevelManager layouts;
    TestApplication app;
    InputState input;
    TouchManager touches;
    PlacedActor actor{Actor::Kind::Player, {}};
    RecordingController* controller = nullptr;
};

TEST_F(PlayerControllerFootTest, AHipFireTapKeepsTheFireInputAliveThreeSeconds) {
    struct Case {
        int32_t weaponType;
        bool holds;
    } cases[] = {{6, true}, {1, true}, {11, false}, {0, false}, {5, false}};
    // Types 6 and 1 keep the fire input alive after a short tap, the others let go at once.
    // Clearing the hold and the events first keeps one weapon's result out of the next.
    for (const Case& c : cases) {
        actor.weaponType = c.weaponType;
        controller->hipFireHold = 0;
        controller->events.clear();
        Tap(FireKey, 1);
        EXPECT_EQ(controller->Count(PressEvent, FireParam), 1) << c.weaponType;
        if (!c.holds) {
            // The release goes out in the step the key came up.
            EXPECT_EQ(controller->Count(ReleaseEvent, FireParam), 1) << c.weaponType;
            EXPECT_EQ(controller->Count(NeutralEvent, FireParam), 1) << c.weaponType;
            continue;
        }
        // The tap's release step was the first without the key, so 3000 / 40 - 1 = 74 more make
        // 75. The hold has then reached 0, but the neutral event follows one step later, which is
        // why the checks come in two groups.
        Step(3000 / StepMs - 1); // the hold runs out in the 75th step without the key
        EXPECT_EQ(controller->Count(ReleaseEvent, FireParam), 0) << c.weaponType;
        EXPECT_EQ(controller->Count(NeutralEvent, FireParam), 0) << c.weaponType;
        EXPECT_EQ(controller->hipFireHold, 0) << c.weaponType;
        Step();
        EXPECT_EQ(controller->Count(NeutralEvent, FireParam), 1) << c.weaponType;
        // A held shot ends straight in the neutral event, with no release event at any point.
        EXPECT_EQ(controller->Count(ReleaseEvent, FireParam), 0) << c.weaponType;
    }
}

TEST_F(PlayerControllerFootTest, ASecondTapWithinTheHoldPressesAgainAndRestartsIt) {
    Tap(FireKey, 1);
    // With the tap's release step this is 41 steps without the key, or 1640 ms, leaving 1360 of
    // the 3000 ms. The assertion below makes sure the hold really had run down before the second
    // press refills it.
    Step(40);
    ASSERT_LT(controller->hipFireHold, PlayerController::HipFireHoldMs);
    controller->events.clear();
    input.SetKeyDown(FireKey);
    Step();
    EXPECT_EQ(controller->Count(PressEvent, FireParam), 1);
    EXPECT_EQ(controller->hipFireHold, PlayerController::HipFireHoldMs);
    input.SetKeyUp(FireKey);
    // 71 steps use up 2840 of the refilled 3000 ms, so 160 ms remain and nothing is sent. Without
    // the restart, the 1360 ms left over would have ended after 34 steps.
    Step(71);
    EXPECT_EQ(controller->Count(NeutralEvent, FireParam), 0);

    // Aiming shots are not held.
    controller->events.clear();
    // Removes the 160 ms still left, so a zero after the tap shows that the aimed shot started no
    // hold. Setting aiming directly leaves out the aim key and its tap timing.
    controller->hipFireHold = 0;
    controller->aiming = true;
    Tap(FireKey, 1);
    EXPECT_EQ(controller->hipFireHold, 0);
    EXPECT_EQ(controller->Count(ReleaseEvent, FireParam), 1);
}

TEST_F(PlayerControllerFootTest, TheContextKeyIsAButtonOnlyWhileTheContextButtonShowsTheUseFrame) {
    // On foot with nothing near the context action shows the plain frame.
    Tap(PlayerController::ContextKey, 1);
    EXPECT_EQ(OnFoot()->GetWord(PlayerController::ContextButtonElement, GuiLevel::FrameWord),
              PlayerController::PlainContextFrame);
    // The frame decides what the context key does: with the plain frame a press goes out as a
    // button event.
    EXPECT_EQ(controller->Count(PressEvent, ContextParam), 1);

    // A state the context action leaves alone keeps the cover frame the button had.
    actor.currentState->flags |= ActorStateDef::NotInterruptible;
    OnFoot()->SetWord(PlayerController::ContextButtonElement, GuiLevel::FrameWord,
                      PlayerController::TakeCoverFrame);
    controller->events.clear();
    Tap(PlayerController::ContextKey, 1);
    EXPECT_EQ(controller->Count(PressEvent, ContextParam), 0);
    EXPECT_EQ(controller->Count(ReleaseEvent, ContextParam), 0);

    // The plain frame, but locked or suspended controls or the tutorial hold it back.
    OnFoot()->SetWord(PlayerController::ContextButtonElement, GuiLevel::FrameWord,
                      PlayerController::PlainContextFrame);
    // The state still has NotInterruptible set, so the plain frame written above stays as it is.
    // What blocks the key from here on is the suspension and then the tutorial, not the frame.
    controller->controlsSuspended = true;
    Tap(PlayerController::ContextKey, 1);
    controller->controlsSuspended = false;
    PlayerController::hooks.tutorialAllows = [](int32_t permission) {
        return permission != PlayerController::ContextPermission;
    };
    Tap(PlayerController::ContextKey, 1);
    // The events were last cleared before the cover-frame tap, so this zero covers both blocked
    // taps, and the one counted below comes from the last tap alone.
    EXPECT_EQ(controller->Count(PressEvent, ContextParam), 0);
    PlayerController::hooks.tutorialAllows = nullptr;
    Tap(PlayerController::ContextKey, 1);
    EXPECT_EQ(controller->Count(PressEvent, ContextParam), 1);
}

TEST_F(PlayerControllerFootTest, NearOrInCoverTheContextKeyIsNoButton) {
    constexpr int32_t CoverFireTimedEvent = 26;
    Player player;
    // A second controller is needed because cover belongs to Player, which the fixture's actor is
    // not. The fixture's Step would update the wrong controller, hence the local one.
    RecordingController near(&player);
    Marker cover({0.0f, 2.0f, 0.0f});
    // A hint alone means that cover is within reach: the button changes to the take-cover frame
    // and the key press no longer goes out as a button event.
    player.coverHint = &cover;
    auto step = [&] {
        touches.Update();
        near.Update();
    };
    input.SetKeyDown(PlayerController::ContextKey);
    step();
    EXPECT_EQ(OnFoot()->GetWord(PlayerController::ContextButtonElement, GuiLevel::FrameWord),
              PlayerController::TakeCoverFrame);
    EXPECT_EQ(near.Count(PressEvent, ContextParam), 0);
    input.SetKeyUp(PlayerController::ContextKey);
    step();

    // In cover the button leaves it, and the fire key fires from cover.
    player.coverSource = &cover;
    player.SetMoveMode(Actor::ModeCover);
    input.SetKeyDown(FireKey);
    step();
    EXPECT_EQ(OnFoot()->GetWord(PlayerController::ContextButtonElement, GuiLevel::FrameWord),
              PlayerController::LeaveCoverFrame);
    // In cover the fire key takes another route: one timed event in the step and no press event.
    // Checking both catches a shot sent down the two routes at once.
    EXPECT_EQ(near.Count(PressEvent, FireParam), 0);
    EXPECT_EQ(std::count(near.timedEvents.begin(), near.timedEvents.end(), CoverFireTimedEvent), 1);
    input.SetKeyUp(FireKey);
    // The marker is declared last and so destroyed first. The player is taken out of cover before
    // that happens.
    player.SetMoveMode(Actor::ModeGround);
    player.coverSource = nullptr;
}

TEST_F(PlayerControllerFootTest, AShortAimTapLatchesAimModeAndALongerHoldEndsOnRelease) {
    struct Case {
        int32_t heldSteps;
        bool stillAiming;
    } cases[] = {{1, true}, {12, true}, {13, false}, {25, false}};
    // 12 held steps are 480 ms and 13 are 520 ms, so the middle cases bracket the limit between a
    // tap, which latches aim mode, and a hold, which ends it on release. The outer cases show that
    // the result does not change further from the limit.
    for (const Case& c : cases) {
        Tap(PlayerController::AimKey, c.heldSteps);
        EXPECT_EQ(controller->aiming, c.stillAiming) << c.heldSteps;
        if (!c.stillAiming) continue;
        // Cleared so that the 30 counted below belong to the 30 steps after the tap. They show
        // that latched aiming keeps offering its timed event with no key down.
        controller->timedEvents.clear();
        Step(30);
        EXPECT_TRUE(controller->aiming) << c.heldSteps;
        EXPECT_EQ(std::count(controller->timedEvents.begin(), controller->timedEvents.end(),
                             AimingTimedEvent),
                  30) // each aiming step
            << c.heldSteps;
        Tap(PlayerController::AimKey, 1); // a second tap ends the latched aim
        EXPECT_FALSE(controller->aiming) << c.heldSteps;
    }
}

TEST_F(PlayerControllerFootTest, TheStickWalksOrRunsAndItsReleaseStops) {
    constexpr int32_t WalkEvent = 4, RunEvent = 5;
    // The zone's middle is (50, 250), where the touch goes down, so the reach added later is the
    // stick's full deflection to the right.
    touches.AddKeyZone({0.0f, 200.0f, 100.0f, 300.0f}, VirtualPad::PadZoneKey);
    struct Case {
        float reach;
        int32_t event;
    } cases[] = {{21.0f, WalkEvent}, {60.0f, RunEvent}};
    // A reach of 21 walks and one of 60 runs. The second ends at x = 110, beyond the zone's edge
    // at 100, so a touch that began in the zone must go on steering outside it.
    for (const Case& c : cases) {
        controller->events.clear();
        touches.PushTouchDown(0, 50, 250);
        Step();
        touches.PushTouchMove(0, 50 + c.reach, 250);
        Step(3);
        EXPECT_GE(controller->Count(c.event, 0), 2) << c.reach;
        EXPECT_EQ(controller->Count(ReleaseEvent, 0), 0) << c.reach;
        touches.PushTouchUp(0, 50 + c.reach, 250);
        // The events are cleared after the touch-up is pushed but before a step handles it, so the
        // single release event falls in the three steps below. The first of them can send the
        // release and the other two the neutral event.
        controller->events.clear();
        Step(3);
        EXPECT_EQ(controller->Count(c.event, 0), 0) << c.reach;
        EXPECT_EQ(controller->Count(ReleaseEvent, 0), 1) << c.reach;
        EXPECT_GE(controller->Count(NeutralEvent, 0), 2) << c.reach;
    }
}

TEST_F(PlayerControllerFootTest, ARefusedAimExitIsRetriedEachStepAndForceLeavesAtOnce) {
    Tap(PlayerController::AimKey, 1);
    ASSERT_TRUE(controller->aiming);
    actor.stopAllowed = false;
    Step(15);
    Tap(PlayerController::AimKey, 1);
    EXPECT_TRUE(controller->aiming);
    // The refused exit is remembered as a request. It survives the five steps below without
    // another key press and is carried out in the first step where the actor agrees.
    EXPECT_TRUE(controller->aimExitRequest);
    Step(5);
    EXPECT_TRUE(controller->aiming);
    actor.stopAllowed = true;
    Step();
    EXPECT_FALSE(controller->aiming);
    EXPECT_FALSE(controller->aimExitRequest);

    Tap(PlayerController::AimKey, 1);
    ASSERT_TRUE(controller->aiming);
    actor.stopAllowed = false;
    // Force skips the actor's refusal and leaves no request behind. A leftover request would end
    // the next aim mode as soon as it began.
    controller->ExitAimMode(true);
    EXPECT_FALSE(controller->aiming);
    EXPECT_FALSE(controller->aimExitRequest);
}

TEST_F(PlayerControllerFootTest, AReloadInterruptsAimModeWhichComesBackAfterIt) {
    Tap(PlayerController::AimKey, 1);
    ASSERT_TRUE(controller->aiming);
    // Setting the flag on the current state plays a reload without needing a reload state. The
    // step then sees it as it would see the real one.
    actor.currentState->flags |= ActorStateDef::Reload;
    Step();
    EXPECT_FALSE(controller->aiming);
    // Leaving for a reload differs from leaving by key: the wish to aim is kept, and aim mode
    // returns by itself once the flag is gone.
    EXPECT_TRUE(controller->aimResume);
    Step(3); // no restart during the reload
    EXPECT_FALSE(controller->aiming);
    // The complement is taken on an unsigned value of full width, so this clears the reload bit
    // and keeps the state's other flags.
    actor.currentState->flags &= ~uint32_t(ActorStateDef::Reload);
    Step();
    EXPECT_TRUE(controller->aiming);
    EXPECT_FALSE(controller->aimResume);
}

TEST_F(PlayerControllerFootTest, AnUntakenFireOrHoldEventCompletesAPendingWeaponSwitch) {
    constexpr int32_t DownEvent = 12;
    struct Case {
        int32_t event, param, weaponType;
        const char* state;
    } cases[] = {
        {PressEvent, FireParam, 6, "Switch"},
        {DownEvent, FireParam, 0, "Switch"},
        {DownEvent, 2, 6, "Draw"},
        {PressEvent, 2, 0, "Idle"}, // may not use it
        {ReleaseEvent, FireParam, 6, "Idle"},
        {PressEvent, ContextParam, 6, "Idle"},
    };
    actor.AllocateSlots(2);
    // Param 1 completes the switch through the state labelled 7 and param 2 through the one
    // labelled 6. Type 0 can do the first but not the second, and a release or the context button
    // does neither.
    for (const Case& c : cases) {
        actor.SetStateByLabel(PooledString("Idle"));
        actor.weaponType = c.weaponType;
        actor.RequestWeaponSwitch(1, false);
        // The result stays 0 even where the switch completes, so a caller cannot tell from it that
        // the state changed. The state and the request have to be checked instead.
        EXPECT_EQ(controller->HandleEvent(c.event, 0, c.param), 0) << c.event << "/" << c.param;
        EXPECT_EQ(actor.stateIndex, Index(c.state)) << c.event << "/" << c.param;
        const bool completed = std::string(c.state) != "Idle";
        // A negative index means that no switch is pending. The request must be gone exactly when
        // the state changed; if it stayed, the next event would complete it a second time.
        EXPECT_EQ(actor.GetRequestedIndex() < 0, completed) << c.event << "/" << c.param;
        // Clears a request that the case left pending, so the next case starts with its own.
        actor.CompleteSwitch();
    }
    // Without a pending request nothing happens.
    actor.SetStateByLabel(PooledString("Idle"));
    EXPECT_EQ(controller->HandleEvent(PressEvent, 0, FireParam), 0);
    EXPECT_EQ(actor.stateIndex, Index("Idle"));
    actor.AllocateSlots(0);
}

TEST_F(PlayerControllerFootTest, LeavingAimModeGivesTheAimZoneItsRectangleBackUnlessItResumes) {
    // The registered rectangle differs from the layout's on purpose: it shows that leaving aim
    // mode takes the rectangle from the aim button's element, not from what the zone had before.
    touches.AddKeyZone({0.0f, 0.0f, 10.0f, 10.0f}, PlayerController::AimKey);
    TouchKeyZone* zone = touches.FindKeyZoneByKey(PlayerController::AimKey);
    auto expectRect = [&](TouchRect r) {
        EXPECT_EQ(zone->rect.left, r.left);
        EXPECT_EQ(zone->rect.top, r.top);
        EXPECT_EQ(zone->rect.right, r.right);
        EXPECT_EQ(zone->rect.bottom, r.bottom);
    };
    controller->controlsSuspended = true;
    controller->EnterAimMode();
    zone->rect = {100.0f, 100.0f, 150.0f, 150.0f}; // moved with the thumb
    controller->ExitAimMode(true);
    expectRect({290.0f, 20.0f, 350.0f, 60.0f});
    // Leaving aim mode also lifts the suspension set before entering it.
    EXPECT_FALSE(controller->controlsSuspended);

    // A reload's interruption keeps the zone where it is for the resume.
    Tap(PlayerController::AimKey, 1);
    ASSERT_TRUE(controller->aiming);
    zone->rect = {100.0f, 100.0f, 150.0f, 150.0f};
    actor.currentState->flags |= ActorStateDef::Reload;
    Step();
    ASSERT_TRUE(controller->aimResume);
    expectRect({100.0f, 100.0f, 150.0f, 150.0f});
}

TEST_F(PlayerControllerFootTest, OnlyAimableWeaponsEnterAimMode) {
    struct Case {
        int32_t weaponType;
        bool aims;
    } cases[] = {{0, false}, {5, false}, {9, false}, {10, false}, {1, true}, {11, true}};
    // Type 11 can aim although it has no hip-fire hold, so the two rules divide the weapons
    // differently. The forced exit after each case must also do no harm when aiming never began.
    for (const Case& c : cases) {
        actor.weaponType = c.weaponType;
        controller->EnterAimMode();
        EXPECT_EQ(controller->aiming, c.aims) << c.weaponType;
        controller->ExitAimMode(true);
        EXPECT_FALSE(controller->aiming);
    }
    // The aim key with a melee weapon starts nothing either.
    actor.weaponType = 0;
    Tap(PlayerController::AimKey, 1);
    EXPECT_FALSE(controller->aiming);
}

TEST_F(PlayerControllerFootTest, FacingAndUsingPlaysTheActionOfWhatIsUsed) {
    controller->FaceAndInteract(nullptr);
    EXPECT_EQ(actor.stateIndex, Index("Idle"));

    PlacedActor npc{Actor::Kind::Npc, {0.0f, 10.0f, 0.0f}};
    controller->FaceAndInteract(&npc);
    EXPECT_EQ(actor.stateIndex, Index("Greet"));
    // Copied by value, since the later turn toward the marker writes a new rotation into the same
    // actor.
    const Quat towardNpc = *actor.GetRotation();
    PlayerController::hooks.hasDialogue = [](const Entity*) { return true; };
    controller->FaceAndInteract(&npc);
    EXPECT_EQ(actor.stateIndex, Index("Talk"));

    Marker thing({10.0f, 0.0f, 0.0f});
    // The marker is no character, so the dialogue hook, which still answers true for anything,
    // must not lead to the talk state.
    controller->FaceAndInteract(&thing);
    EXPECT_EQ(actor.stateIndex, Index("Use"));
    const Quat towardThing = *actor.GetRotation();
    // A quarter turn apart: the two rotations' dot product is cos 45 degrees.
    const float dot = towardNpc.x * towardThing.x + towardNpc.y * towardThing.y +
                      towardNpc.z * towardThing.z + towardNpc.w * towardThing.w;
    // The sign is dropped because a quaternion and its negative describe the same rotation.
    EXPECT_NEAR(std::abs(dot), 0.70710678f, 1e-4f);
}

// An object to use, with or without a model.
class Usable : public WorldObject, public InteractionComponent {
public:
    // Registers itself as its own interaction's object, which is why the use hook later receives
    // the address of this same object.
    Usable(Vec3 at, bool withModel) : at(at), withModel(withModel) { Init(this, false); }
    const Vec3* GetPosition() const override { return &at; }
    ModelInstance* GetModelInstance() const override { return withModel ? &model : nullptr; }
    Vec3 at;
    bool withModel;
    // Mutable because the getter is const but returns a pointer to a model that may be changed.
    mutable ModelInstance model;
};

struct Uses {
    std::vector<std::pair<Entity*, bool>> uses;
    std::vector<int32_t> tutorials;
    bool hardware = false;
    bool tutorialMode = false;
};
// The hooks are lambdas without captures, so they can reach only static storage and not the
// fixture. Setup resets it, or one test's uses would be counted in the next.
Uses uses;

// The player's own context action: the camera stands at (0, 10, 1.3) looking along -y over a
// 960 by 640 viewport, so a point at (0, 0, 1.3) lies at the viewport's middle.
class ContextActionTest : public PlayerControllerFootTest {
protected:
    void SetUp() override {
        PlayerControllerFootTest::SetUp();
        system.renderer->viewport = {0, 0, 960, 640};
        SetSquareLens(node, 1.0f, 100.0f);
        node.Update();
        cameras = std::make_unique<CameraManager>(&node);
        node.Update();
        uses = {};
        PlayerController::hooks.useObject = [](Entity* object, bool second) {
            uses.uses.emplace_back(object, second);
        };
        PlayerController::hooks.showTutorialOnce = [](int32_t n) { uses.tutorials.push_back(n); };
        PlayerController::hooks.hardwareControls = [] { return uses.hardware; };
        PlayerController::buttonHooks.tutorialMode = [] { return uses.tutorialMode; };
        // Type 1 is one that can aim, which the aim mode tests below rely on.
        player.weaponType = 1;
        // A controller of its own for the real player. The fixture's other controller still exists
        // for the actor but gets no steps from StepOwn.
        own = std::make_unique<RecordingController>(&player);
    }
    void TearDown() override {
        // These hooks are a second static set, which the base teardown does not reset.
        PlayerController::buttonHooks = {};
        // The controller is released before the player it controls, and the camera manager before
        // the node it was built on.
        own.reset();
        cameras.reset();
        PlayerControllerFootTest::TearDown();
    }
    void StepOwn(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            touches.Update();
            own->Update();
        }
    }
    void TapKey(int32_t key) {
        input.SetKeyDown(key);
        StepOwn();
        input.SetKeyUp(key);
        StepOwn();
    }
    void TapAt(float x, float y) {
        touches.PushTouchDown(0, x, y);
        StepOwn();
        touches.PushTouchUp(0, x, y);
        StepOwn();
    }

    RecordingSystem system;
    CameraNode node{Vec3{0.0f, 10.0f, 1.3f}, Quat{}};
    std::unique_ptr<CameraManager> cameras;
    Player player;
    std::unique_ptr<RecordingController> own;
};

TEST_F(ContextActionTest, TheUseIconSitsOverTheNearbyObjectAndATapNearItUsesIt) {
    Usable chest({0.0f, 0.0f, 1.3f}, true);
    StepOwn();
    EXPECT_EQ(own->interactIcon, PlayerController::NoIcon);
    // A step with nothing to use arms the use tutorial. Reaching an object then shows it once, so
    // two steps beside the chest still give a single entry.
    EXPECT_TRUE(own->interactTutorialArmed);

    player.currentInteraction = &chest;
    StepOwn(2);
    EXPECT_EQ(own->interactIcon, 10);
    EXPECT_NEAR(own->interactIconPos[0], 480.0f, 0.5f);
    EXPECT_NEAR(own->interactIconPos[1], 320.0f, 0.5f);
    EXPECT_TRUE(own->interactionOffered);
    EXPECT_EQ(uses.tutorials, std::vector<int32_t>{12}) << "the use tutorial, once when armed";

    TapAt(510.0f, 320.0f); // 30 units off
    EXPECT_TRUE(uses.uses.empty());
    // The tap is 10 units off both ways, about 14 from the icon, and counts. The one before was 30
    // off and did not, although both lie in the use area: closeness to the icon decides.
    TapAt(490.0f, 330.0f);
    ASSERT_EQ(uses.uses.size(), 1u);
    EXPECT_EQ(uses.uses[0], std::make_pair(static_cast<Entity*>(&chest), false));
    EXPECT_TRUE(own->interactUsed);

    // The second use by its key; the context key uses only with a controller or keyboard.
    TapKey(14);
    TapKey(PlayerController::ContextKey);
    uses.hardware = true;
    TapKey(PlayerController::ContextKey);
    // One use by tap, one by key 14 and one by the context key with hardware controls make three.
    // A fourth would mean that the context key also worked without them.
    ASSERT_EQ(uses.uses.size(), 3u);
    EXPECT_TRUE(uses.uses[1].second);
    EXPECT_FALSE(uses.uses[2].second);

    // An object without a model shows no icon, and a tap there uses nothing.
    Usable sign({0.0f, 0.0f, 1.3f}, false);
    player.currentInteraction = &sign;
    uses.uses.clear();
    TapAt(480.0f, 320.0f);
    EXPECT_EQ(own->interactIcon, PlayerController::NoIcon);
    EXPECT_TRUE(uses.uses.empty());

    // A usable place has no model either: its icon stands where it does, and a tap uses it.
    InteractionTrigger place;
    place.SetTransform({0.0f, 0.0f, 1.3f}, Quat{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
    place.Init(&place, false);
    player.currentInteraction = &place;
    TapAt(480.0f, 320.0f);
    EXPECT_EQ(own->interactIcon, 10);
    EXPECT_NEAR(own->interactIconPos[0], 480.0f, 0.5f);
    EXPECT_NEAR(own->interactIconPos[1], 320.0f, 0.5f);
    ASSERT_EQ(uses.uses.size(), 1u);
    EXPECT_EQ(uses.uses[0], std::make_pair(static_cast<Entity*>(&place), false));
    // The player belongs to the fixture and outlives the local objects, so it must not keep a
    // pointer to one.
    player.currentInteraction = nullptr;
}

TEST_F(ContextActionTest, FromTheSaddleOnlyAnObjectUsableThereIsOfferedAndATapUsesIt) {
    VehicleDef horseDef;
    horseDef.vehicleType = 5;
    Vehicle horse;
    // Both pointers are set to the same definition, the general one and the vehicle's own, before
    // the player mounts.
    horse.definition = horse.vehicleDef = &horseDef;
    player.Mount(&horse);
    ASSERT_TRUE(player.IsRiding());
    Usable board({0.0f, 0.0f, 1.3f}, true);
    player.currentInteraction = &board;
    StepOwn(2);
    EXPECT_FALSE(own->interactionOffered);
    EXPECT_EQ(own->interactIcon, PlayerController::NoIcon);
    TapAt(480.0f, 320.0f);
    EXPECT_TRUE(uses.uses.empty());

    // The flag alone turns the same object, at the same place, from ignored into offered, so
    // neither distance nor the missing icon explains the earlier refusal.
    board.usableFromSaddle = true;
    StepOwn();
    EXPECT_TRUE(own->interactionOffered);
    EXPECT_EQ(own->interactIcon, 10);
    TapAt(490.0f, 330.0f);
    ASSERT_EQ(uses.uses.size(), 1u);
    EXPECT_EQ(uses.uses[0], std::make_pair(static_cast<Entity*>(&board), false));
    EXPECT_TRUE(player.IsRiding()) << "using from the saddle does not get the player off";
    // The context key is the dismount key in the saddle, not a use, even with a keyboard.
    uses.hardware = true;
    input.SetKeyDown(PlayerController::ContextKey);
    StepOwn();
    EXPECT_EQ(uses.uses.size(), 1u);
    // The object and the horse are locals that go before the player does, so both ties are cut
    // here.
    player.currentInteraction = nullptr;
    player.Dismount();
}

TEST_F(ContextActionTest, ACoverNearbyShowsItsTutorialOutsideTutorialMode) {
    Marker cover({0.0f, 2.0f, 0.0f});
    player.coverHint = &cover;
    // Tutorial mode comes first: the second round then also shows that the suppressed step did not
    // use up the cover tutorial.
    for (const bool tutorialMode : {true, false}) {
        uses.tutorialMode = tutorialMode;
        uses.tutorials.clear();
        StepOwn();
        const std::vector<int32_t> shown =
            tutorialMode ? std::vector<int32_t>{} : std::vector<int32_t>{11};
        EXPECT_EQ(uses.tutorials, shown) << tutorialMode;
    }
}

TEST_F(ContextActionTest, TheLockOnButtonShowsForALockableTargetOnlyOnFootOutOfAim) {
    constexpr int32_t LockOnElement = 16, LockOnPressedElement = 17, LockOnKey = 20;
    touches.AddKeyZone({700.0f, 0.0f, 800.0f, 100.0f}, LockOnKey);
    Marker cover({0.0f, 2.0f, 0.0f});
    const struct {
        bool lockable, aiming, inCover, allowed, touched;
        bool shown, pressed;
    } cases[] = {
        {true, false, false, true, false, true, false},
        {true, false, false, true, true, true, true},
        {false, false, false, true, true, false, false},
        {true, true, false, true, true, false, false},
        {true, false, true, true, false, false, false},
        {true, false, false, false, false, false, false},
    };
    for (const auto& k : cases) {
        player.coverSource = k.inCover ? &cover : nullptr;
        player.SetMoveMode(k.inCover ? Actor::ModeCover : Actor::ModeGround);
        // Static because the lambda below captures nothing and must still read the current case's
        // value. It is assigned anew in each round, since a static is initialized just once.
        static bool allowed;
        allowed = k.allowed;
        PlayerController::hooks.tutorialAllows = [](int32_t permission) {
            return allowed || permission != PlayerController::LockOnPermission;
        };
        // The point (750, 50) is the middle of the lock-on zone. With the button hidden, a touch
        // there must not light the pressed element either, as the third and fourth cases check.
        if (k.touched) touches.PushTouchDown(1, 750.0f, 50.0f);
        own->aiming = k.aiming;
        own->autoTargetLockable = k.lockable;
        StepOwn();
        EXPECT_EQ(OnFoot()->GetVisible(LockOnElement), k.shown) << k.lockable << k.aiming;
        EXPECT_EQ(OnFoot()->GetVisible(LockOnPressedElement), k.pressed) << k.touched;
        if (k.touched) touches.PushTouchUp(1, 750.0f, 50.0f);
        // An extra step lets the release be handled, so the next case starts with no touch on the
        // button.
        StepOwn();
        own->aiming = false;
    }
    player.coverSource = nullptr;
    player.SetMoveMode(Actor::ModeGround);
}

TEST_F(ContextActionTest, ABusyPlayerLeavesAimModeAndTakesItUpAgainAfter) {
    own->EnterAimMode();
    ASSERT_TRUE(own->aiming);
    // Being busy acts like a reload: aim mode ends, stays off for as long as the flag is set, and
    // resumes in the first step after it.
    player.busy = true;
    StepOwn();
    EXPECT_FALSE(own->aiming) << "the player's refusal does not hold a busy player";
    EXPECT_TRUE(own->aimResume);
    StepOwn(3);
    EXPECT_FALSE(own->aiming);
    player.busy = false;
    StepOwn();
    EXPECT_TRUE(own->aiming);
    own->ExitAimMode(true);
}

TEST_F(ContextActionTest, AimingEndedInCoverGivesTheCameraBackToTheCoverCamera) {
    Camera coverCamera;
    coverCamera.settings.cameraType = CameraSettings::FixedCamera;
    // Both camera pointers lead to the same camera, so the check does not depend on which of the
    // two is chosen.
    player.coverCamera = player.coverCameraLow = &coverCamera;
    Marker cover({0.0f, 2.0f, 0.0f});
    player.coverSource = &cover;
    player.SetMoveMode(Actor::ModeCover);
    StepOwn();
    EXPECT_NE(cameras->GetActiveCamera(), &coverCamera.settings) << "only after aiming";
    own->EnterAimMode();
    ASSERT_TRUE(own->aiming);
    player.busy = true; // ends aim mode at once
    StepOwn();
    EXPECT_FALSE(own->aiming);
    EXPECT_EQ(cameras->GetActiveCamera(), &coverCamera.settings);
    // The exit went through at once, so no request may be left to be tried again in later steps.
    EXPECT_FALSE(own->aimExitRequest);
    player.busy = false;
    player.coverSource = nullptr;
    player.SetMoveMode(Actor::ModeGround);
}

TEST_F(ContextActionTest, AScopeRaisedInCoverPosesThePlayerAtOnce) {
    Entity lens;
    WeaponDef scoped;
    scoped.aimModel = &lens;
    player.currentWeapon = &scoped;
    AnimatedModelInstance model{nullptr};
    player.SetModel(&model);
    Marker cover({0.0f, 2.0f, 0.0f});
    for (const bool inCover : {false, true}) {
        player.coverSource = inCover ? &cover : nullptr;
        player.SetMoveMode(inCover ? Actor::ModeCover : Actor::ModeGround);
        // Posing the model at once clears the root motion's reference.
        model.rootMotionUseReference = 1;
        own->EnterAimMode();
        ASSERT_TRUE(own->aiming);
        EXPECT_EQ(model.rootMotionUseReference, inCover ? 0 : 1) << inCover;
        own->ExitAimMode(true);
    }
    player.coverSource = nullptr;
    player.SetMoveMode(Actor::ModeGround);
    // The model and the weapon are locals, so the player lets go of both before they are
    // destroyed.
    player.SetModel(nullptr);
    player.currentWeapon = nullptr;
}

TEST_F(ContextActionTest, TheOnFootStepMarksThePlayerDrivenByInputOnlyWhileItRuns) {
    // Reads the player's flag when the step offers its events.
    class FlagReader : public PlayerController {
    public:
        using PlayerController::PlayerController;
        int32_t HandleEvent(int32_t event, int32_t time, int32_t param) override {
            const auto* player = dynamic_cast<const Player*>(GetControlledPlayer());
            // Once true it stays true, so one event offered with the flag set is enough. If the
            // step offered no events, it would stay false and the test would fail.
            seen = seen || (player && player->inputDriven);
            return PlayerController::HandleEvent(event, time, param);
        }
        bool seen = false;
    };
    // Removes the usual controller first, so the player is driven by the reader alone.
    own.reset();
    FlagReader reader(&player);
    touches.Update();
    reader.Update();
    EXPECT_TRUE(reader.seen);
    EXPECT_FALSE(player.inputDriven);
}

TEST_F(ContextActionTest, CoverDrawsTheWeaponAndKeepsItUp) {
    Marker cover({0.0f, 2.0f, 0.0f});
    player.coverSource = &cover;
    player.SetMoveMode(Actor::ModeCover);
    player.SetHolstered(true);
    StepOwn();
    EXPECT_FALSE(player.IsHolstered());
    EXPECT_TRUE(player.weaponUp);
    // A full 3000 and not 2960 after a 40 ms step: being in cover refills the time the weapon
    // stays up instead of letting it run down.
    EXPECT_EQ(player.weaponUpMs, 3000);
    player.coverSource = nullptr;
    player.SetMoveMode(Actor::ModeGround);
}

TEST_F(ContextActionTest, AMeleeWeaponStrikesFromCoverOnlyWithTheCoverFireFlag) {
    constexpr int32_t CoverFireTimedEvent = 26, CoverHoldTimedEvent = 27;
    player.InitStateMachine(registry.GetMachine(0));
    // The state's action list matches the hold event's number, 27, so the player can be offered
    // that event while in it.
    ASSERT_EQ(player.SetStateByLabel(PooledString("CoverStrike")), 1);
    player.weaponType = 0;
    // The key goes down once and stays down for both rounds. The second still gets its event, so
    // it depends on the key being held and not on a new press.
    input.SetKeyDown(FireKey);
    for (const bool coverFire : {false, true}) {
        player.coverFire = coverFire;
        own->timedEvents.clear();
        StepOwn();
        auto count = [&](int32_t event) {
            return std::count(own->timedEvents.begin(), own->timedEvents.end(), event);
        };
        EXPECT_EQ(count(CoverHoldTimedEvent), coverFire ? 1 : 0) << coverFire;
        EXPECT_EQ(count(CoverFireTimedEvent), 0) << coverFire;
    }
    input.SetKeyUp(FireKey);
}

} // namespace
