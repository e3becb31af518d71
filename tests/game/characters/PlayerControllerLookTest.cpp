// The controller's camera look, lock-on and zoom with scripted touches: the camera node stands
// at (0, 10, 1.3) and looks along -y through the middle of the viewport, the player stands at
// the origin, and a fixed camera is the active controller.
#include "engine/core/System.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Turret.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "scene/graph/CameraNode.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Every time-based value below is a multiple of this step: three steps overrun a 100 ms lock
// charge, and fifteen make a 600 ms hold.
constexpr int32_t StepMs = 40;
constexpr float Pi = 3.14159265f;
constexpr TouchRect LookZone{200.0f, 0.0f, 480.0f, 200.0f};
// Shares no point with the look zone, so a scripted touch at (50, 50) drives aiming while one at x
// 300 or more drives the look.
constexpr TouchRect AimZone{0.0f, 0.0f, 100.0f, 100.0f};

// An actor that is its own aim target and carries its own definition. The definition pointer leads
// into the object itself, so a copy would still point at the first object's def.
class Character : public Actor {
public:
    explicit Character(Vec3 at, Kind kind = Kind::Npc) : Actor(nullptr, kind) {
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        definition = &def;
        SetEnabled(true);
        SetupAimTarget(this);
        // Assigned after SetupAimTarget, so this is the size that holds whatever the setup chose.
        aimSize = AimTarget::MinSize;
    }
    // Records the request without calling the base class, which lets a test read what the
    // controller asked for and keeps the effect from running.
    void SetVisibleWithEffect(bool visible) override { shown = visible; }
    NPCDef def;
    bool shown = true;
};

// A scope's aim model: it records whether it shows.
class AimModel : public Entity {
public:
    void SetVisible(bool on) override { shown = on; }
    bool shown = false;
};

// Builds one controller around a player and a fixed camera and steps it by hand. Tests write the
// controller's fields directly to reach a state, then read the outcome from the controller, the
// camera settings or the active camera controller.
class PlayerControllerLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::SetApplication(&app, "PlayerControllerLookTest");
        app.SetStepTime(StepMs);
        system.renderer->viewport = {0, 0, 960, 640};
        SetSquareLens(node, 1.0f, 100.0f);
        // The node is updated once with its lens before the manager takes it and once more after,
        // so the view is current before the first step projects a target.
        node.Update();
        manager = new CameraManager(&node);
        node.Update();
        settings.cameraType = CameraSettings::FixedCamera;
        settings.fov = 1.0f;
        // The manager refers to these settings by address: GetActiveCamera returns the same
        // pointer, and zooming shows up in settings.fov.
        manager->SetCamera(&settings, 0, 1.0f, 0, false);
        touches.AddKeyZone(LookZone, PlayerController::LookZoneKey);
        touches.AddKeyZone(AimZone, PlayerController::AimZoneKey);
        player.SetHolstered(true);
        controller = std::make_unique<PlayerController>(&player);
        // A zoom range of 1 to 4 puts the middle at (1 + 4) / 2 = 2.5.
        gun.minFov = 1.0f;
        gun.maxFov = 4.0f;
        // The field of view while zoomed is this base divided by the zoom, so with a base of 1 a
        // zoom of 2.5 gives 0.4.
        controller->aimBaseFov = 1.0f;
    }
    // The controller goes first, while the manager and the application are still in place. The
    // target list and the application pointer outlive a test and must be emptied for the next one.
    void TearDown() override {
        controller.reset();
        delete manager;
        AimTarget::aimTargets.ClearAll();
        System::SetApplication(nullptr, "");
    }
    // Touches are taken in before the controller runs, so an event pushed ahead of a step already
    // counts in that step.
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            touches.Update();
            controller->Update();
        }
    }
    // Sets the flag without EnterAimMode, so no aim camera is taken and the zoom stays as the test
    // left it. The weapon is held by address and must outlive its use.
    void AimWith(const WeaponDef& weapon) {
        player.currentWeapon = &weapon;
        controller->aiming = true;
    }
    // Looked up on each call because a camera switch puts another controller on top; a reference
    // kept across a switch may name the one being left.
    CameraController& Active() { return *manager->GetActiveController(); }
    // The camera a blended switch left, under the active one.
    CameraController& BlendingOut() {
        // The active controller is the last, at count - 1. This needs at least two controllers, so
        // call it only after a switch that blends.
        return *manager->GetController(manager->GetControllerCount() - 2);
    }

    // Members are built in this order and destroyed in reverse, after TearDown. The player is
    // therefore constructed before SetUp installs the application and destroyed after it is gone.
    RecordingSystem system;
    TestApplication app;
    InputState input;
    TouchManager touches;
    CameraNode node{Vec3{0.0f, 10.0f, 1.3f}, Quat{}};
    // Owned by the fixture: created in SetUp, because it needs the node with its lens, and deleted
    // in TearDown.
    CameraManager* manager = nullptr;
    CameraSettings settings;
    Character player{{0.0f, 0.0f, 0.0f}, Actor::Kind::Player};
    WeaponDef gun;
    std::unique_ptr<PlayerController> controller;
};

TEST_F(PlayerControllerLookTest,
       ALockCloserThanOneAndAHalfUnitsDropsAFartherOneUnderTheCrosshairStays) {
    // 1.4 and 1.6 bracket the limit of 1.5. The distance counts from the player at the origin, not
    // from the camera, which is more than 11 units away even from the nearest target.
    const struct {
        float distance;
        bool kept;
    } cases[] = {{1.4f, false}, {1.6f, true}, {5.0f, true}};
    for (const auto& k : cases) {
        Character target({0.0f, -k.distance, 0.0f});
        controller->SetLockTarget(&target);
        // Setting a lock starts the blend timer at its full length, before any step has run.
        EXPECT_EQ(controller->lockBlendTimer, PlayerController::LockBlendMs);
        Step();
        EXPECT_EQ(controller->lockTarget != nullptr, k.kept) << k.distance;
        // The target dies at the end of this pass, so the controller must let go of its pointer
        // first.
        controller->SetLockTarget(nullptr);
    }
    // About 9.4 units from the player, so the near limit cannot be what drops it. Seen from the
    // camera it is 8 units aside at a depth of 15, roughly 28 degrees off the axis.
    Character aside({8.0f, -5.0f, 0.0f});
    controller->SetLockTarget(&aside);
    Step();
    EXPECT_EQ(controller->lockTarget, nullptr) << "off the crosshair";
}

TEST_F(PlayerControllerLookTest, TheCrosshairEasesTowardTheLockAndBackToTheCentre) {
    Character target({0.0f, -5.0f, 0.0f});
    // Starting at 0 leaves a gap of 240 to the middle. One step toward the lock closes a fifth of
    // it, to 48; one step back without a lock closes two fifths, to 96.
    controller->screenCentre[0] = 0.0f;
    controller->SetLockTarget(&target);
    Step();
    // The target lies on the view's axis: the viewport's middle, 240 HUD units across.
    EXPECT_NEAR(controller->screenCentre[0], 240.0f * 0.2f, 0.5f);
    controller->SetLockTarget(nullptr);
    // Put back to 0 so that the return is measured over the same gap as the approach.
    controller->screenCentre[0] = 0.0f;
    Step();
    EXPECT_NEAR(controller->screenCentre[0], 240.0f * 0.4f, 0.01f);
}

TEST_F(PlayerControllerLookTest, TheSliderRunsFromTheWeakestZoomAtTheBottomToTheStrongestAtTheTop) {
    WeaponDef fromZero;
    fromZero.minFov = 0.0f;
    fromZero.maxFov = 2.0f;
    // Screen y grows downward, so y0 is the top and gives the strongest zoom. At y = 50 on a
    // slider from 20 to 80 the touch is 30 / 60 of the way up: 1 + 0.5 * 3 = 2.5. Touches beyond
    // either end are held to the range, and a slider without height gives the minimum instead of
    // dividing by zero.
    const struct {
        const WeaponDef* weapon;
        int32_t y0, y1, y;
        float zoom, fov;
        const char* what;
    } cases[] = {
        {&gun, 20, 80, 10, 4.0f, 0.25f, "above the top"},
        {&gun, 20, 80, 90, 1.0f, 1.0f, "below the bottom"},
        {&gun, 20, 80, 50, 2.5f, 0.4f, "the middle"},
        {&gun, 50, 50, 30, 1.0f, 1.0f, "a slider without height"},
        {&fromZero, 20, 80, 90, 0.0f, 0.4f, "a zoom of 0 leaves the view"},
    };
    for (const auto& k : cases) {
        AimWith(*k.weapon);
        controller->zoom = 2.5f;
        // The last case must find this value untouched, since dividing the base by a zoom of 0 has
        // no usable result.
        settings.fov = 0.4f;
        // Elements 2 and 3 of the rectangle are the slider's top and bottom.
        controller->zoomSliderRect[2] = k.y0;
        controller->zoomSliderRect[3] = k.y1;
        // The touch has to begin inside the aim zone; the later move then drags it along the
        // slider.
        touches.PushTouchDown(0, 50, 50);
        Step();
        touches.PushTouchMove(0, 50, k.y);
        Step(2);
        EXPECT_FLOAT_EQ(controller->zoom, k.zoom) << k.what;
        EXPECT_FLOAT_EQ(settings.fov, k.fov) << k.what;
        EXPECT_TRUE(controller->controlsSuspended) << k.what;
        touches.PushTouchUp(0, 50, k.y);
        Step(2);
        // A short touch can latch the slider when it is released, so the latch is cleared by hand
        // and each case starts alike.
        controller->zoomSliderLatched = false;
    }
}

// A tap here is one step down and one step up, 40 ms of holding. The first sets the latch and the
// second, made while it is set, clears it.
TEST_F(PlayerControllerLookTest, AQuickAimTapLatchesAimAndASecondQuickTapEndsIt) {
    AimWith(gun);
    touches.PushTouchDown(0, 50, 50);
    Step();
    touches.PushTouchUp(0, 50, 50);
    Step();
    EXPECT_TRUE(controller->zoomSliderLatched);
    touches.PushTouchDown(0, 50, 50);
    Step();
    touches.PushTouchUp(0, 50, 50);
    Step();
    EXPECT_FALSE(controller->zoomSliderLatched);
    // A long hold without the latch ends aim mode on release too.
    touches.PushTouchDown(0, 50, 50);
    // 600 ms, too long to count as a tap, so the release must not set the latch again.
    Step(15);
    touches.PushTouchUp(0, 50, 50);
    Step();
    EXPECT_FALSE(controller->zoomSliderLatched);
    EXPECT_EQ(controller->aimTouchTimer, 999);
}

TEST_F(PlayerControllerLookTest, ATallViewportTurnsTwiceAsFarOnFoot) {
    auto swipe = [&] {
        // Both the rotation and its target go back to identity; otherwise the second swipe would
        // add to the first and the two yaws could not be compared.
        Active().SetRotation(Quat{});
        Active().rotationTarget = Quat{};
        touches.PushTouchDown(1, 300, 100);
        Step();
        touches.PushTouchMove(1, 310, 100);
        Step();
        // Angles come in [0, 2 pi): the swipe turns a little the negative way.
        const float yaw = CameraManager::EulerAngles(Active().rotationTarget).z - 2.0f * Pi;
        touches.PushTouchUp(1, 310, 100);
        // The release needs a step of its own so that the next swipe begins with a new touch.
        Step();
        return yaw;
    };
    const float normal = swipe();
    // Height over width rises from 640 / 960 = 0.67 to 768 / 1024 = 0.75.
    system.renderer->viewport = {0, 0, 1024, 768};
    const float tall = swipe();
    // 7 pixels of smoothed swipe at 0.7 degrees each.
    EXPECT_NEAR(std::fabs(normal), 4.9f * 0.017453292f, 1e-4f);
    // Compared with the sign kept, so a turn in the opposite direction would fail as well.
    EXPECT_NEAR(tall, 2.0f * normal, 1e-4f);
}

// Two touches in the look zone make a pinch. Its first step has no earlier spread to compare with,
// so it stores 100 pixels and leaves the zoom alone; widening to 150 then adds 50 / 100 = 0.5.
TEST_F(PlayerControllerLookTest, APinchMeasuresOnItsFirstStepAndZoomsByItsSpreadAfter) {
    AimWith(gun);
    controller->zoom = 1.0f;
    touches.PushTouchDown(1, 300, 100);
    touches.PushTouchDown(2, 400, 100);
    Step();
    EXPECT_FLOAT_EQ(controller->zoom, 1.0f);
    EXPECT_FLOAT_EQ(controller->pinchDistance, 100.0f);
    touches.PushTouchMove(2, 450, 100);
    Step();
    EXPECT_FLOAT_EQ(controller->zoom, 1.5f);
    EXPECT_FLOAT_EQ(settings.fov, 1.0f / 1.5f);
    // Only the second finger lifts. The first is still down, yet it must not carry on as a look
    // touch.
    touches.PushTouchUp(2, 450, 100);
    Step();
    EXPECT_EQ(controller->pinchTouch, nullptr);
    EXPECT_EQ(controller->lookTouch, nullptr) << "the pinch's end forgets the look touch";
}

// What the focus hook was last called with, and how often.
struct Focus {
    Entity* entity = nullptr;
    uint32_t argb = 0;
    int32_t calls = 0;
};
// The hook lambda captures nothing and cannot reach the fixture, so it writes here. The object
// outlives each test, hence the reset in SetUp.
Focus focus;

// Adds a recorded focus hook and a target that can keep a lock: 5 units from the player, beyond
// the near limit, and on the view's axis.
class TargetHighlightTest : public PlayerControllerLookTest {
protected:
    void SetUp() override {
        PlayerControllerLookTest::SetUp();
        focus = {};
        PlayerController::hooks.setFocus = [](Entity* e, uint32_t argb) {
            focus.entity = e;
            focus.argb = argb;
            ++focus.calls;
        };
        player.currentWeapon = &gun;
    }
    void TearDown() override {
        // The hooks are static, so they are cleared for later tests, and before the base teardown
        // destroys the controller.
        PlayerController::hooks = {};
        AimTarget::aimAssistHook = nullptr;
        PlayerControllerLookTest::TearDown();
    }
    Character target{{0.0f, -5.0f, 0.0f}};
};

TEST_F(TargetHighlightTest, TheFocusIsTheAutoTargetWithoutAimAndTheLockOnlyWithALockCharge) {
    // Static so that the lambda below can read it without a capture; each case changes it and the
    // hook sees the new value.
    static bool assistOn;
    AimTarget::aimAssistHook = [] { return AimTarget::AimAssist{assistOn, 1.0f}; };
    // The first three cases run without aiming and test the auto target, the last three test the
    // lock. The final charge of 200 ms is longer than one 40 ms step, so the colour is still the
    // aiming one.
    const struct {
        bool aiming, drawn, highlights, assist;
        int32_t lockOnMs;
        bool focused;
        const char* what;
    } cases[] = {
        {false, true, true, true, 0, true, "a drawn highlighting weapon shows the auto target"},
        {false, false, true, true, 0, false, "holstered"},
        {false, true, false, true, 0, false, "a weapon that does not highlight"},
        {true, true, true, true, 0, false, "locked without a lock charge"},
        {true, true, true, false, 200, false, "the auto-aim option off"},
        {true, true, true, true, 200, true, "locked with a lock charge"},
    };
    for (const auto& k : cases) {
        assistOn = k.assist;
        player.SetHolstered(!k.drawn);
        gun.enableLockOn = k.highlights;
        gun.lockOnTimeMs = k.lockOnMs;
        controller->aiming = k.aiming;
        // Both pointers are set in every case, so only the flags in the table decide whether the
        // target is shown.
        controller->autoAimTarget = &target;
        controller->SetLockTarget(&target);
        // Cleared after the setters, because changing the lock can call the hook too; what is read
        // below comes from the step.
        focus = {};
        Step();
        EXPECT_EQ(focus.entity, k.focused ? &target : nullptr) << k.what;
        // Checked without a focus as well: the reset left the colour at 0, so a match proves that
        // the hook was called with a null entity rather than not called.
        EXPECT_EQ(focus.argb, PlayerController::AimingHighlight) << k.what;
        controller->SetLockTarget(nullptr);
    }
}

// With a 100 ms charge, two steps reach 80 and the third would reach 120 but is held at 100, which
// is when the colour changes.
TEST_F(TargetHighlightTest, AFullLockChargeTurnsRedAndTheFireKeyUsesItOncePerCharge) {
    gun.lockOnTimeMs = 100;
    controller->aiming = true;
    controller->SetLockTarget(&target);
    Step(2);
    EXPECT_EQ(focus.argb, PlayerController::AimingHighlight);
    EXPECT_EQ(controller->chargeTimeMs, 80);
    Step();
    EXPECT_EQ(focus.entity, &target);
    EXPECT_EQ(focus.argb, PlayerController::LockCompleteHighlight);
    EXPECT_EQ(controller->chargeTimeMs, 100) << "held at the limit";
    input.SetKeyDown(PlayerController::FireZoneKey);
    Step();
    EXPECT_TRUE(controller->chargedShot);
    EXPECT_TRUE(controller->lockChargeFired);
    // The key is released for one step so that the next press is a new one.
    input.SetKeyUp(PlayerController::FireZoneKey);
    Step();
    controller->chargedShot = false; // the shot went
    input.SetKeyDown(PlayerController::FireZoneKey);
    Step();
    EXPECT_FALSE(controller->chargedShot) << "the lock charges again first";
    // One step's worth out of the 100 needed, so the count did start over after the shot.
    EXPECT_EQ(controller->chargeTimeMs, 40);
    // No step follows before the check, so SetLockTarget itself has to call the hook.
    controller->SetLockTarget(nullptr);
    EXPECT_EQ(focus.entity, nullptr) << "dropping the lock clears the focus";
}

TEST_F(TargetHighlightTest, TheAutoTargetIsWhatAutoAimFindsUnlessAnAimModelIsRaised) {
    Entity model;
    // Set to true first, so that the false below shows UpdateAutoTarget writing the flag.
    controller->crosshairOnTarget = true;
    // Nothing assigns the target here: it is found because its constructor set it up for aiming.
    // The player was set up the same way and must not be picked.
    controller->UpdateAutoTarget(false);
    EXPECT_EQ(controller->autoAimTarget, &target);
    EXPECT_FALSE(controller->crosshairOnTarget) << "a target without hit parts";
    gun.aimModel = &model;
    controller->UpdateAutoTarget(false);
    EXPECT_EQ(controller->autoAimTarget, &target) << "the aim model counts only while aiming";
    controller->aiming = true;
    controller->UpdateAutoTarget(false);
    EXPECT_EQ(controller->autoAimTarget, nullptr);
    // The model is a local that dies before TearDown, so the weapon must not keep its address.
    gun.aimModel = nullptr;
}

// Only the first call finds the controller aiming, so the exit count stays at 1 after going
// outside again.
TEST_F(PlayerControllerLookTest, GoingInsideWhileAimingLeavesAimFirst) {
    controller->aiming = true;
    controller->SetOutsideCamera(false);
    EXPECT_EQ(controller->aimModeExits, 1);
    EXPECT_FALSE(controller->aiming);
    EXPECT_EQ(controller->outsideCamera, 0);
    // Inside, this flag means that a switch to the inside camera is waiting for a later step; that
    // step clears it.
    EXPECT_TRUE(controller->followCameraPending);
    EXPECT_TRUE(controller->lookAtOnSwitch);
    controller->SetOutsideCamera(true);
    EXPECT_EQ(controller->aimModeExits, 1);
    EXPECT_FALSE(controller->followCameraPending);
}

TEST_F(PlayerControllerLookTest, TheLookKeepsThePitchWithinFifteenDegreesUpAimingOrNot) {
    constexpr float Degree = 0.017453292f;
    // The range is not symmetric: 15 degrees up but 45 down. A pitch already inside it, such as
    // 10, comes back unchanged.
    const struct {
        bool aiming;
        float pitchDegrees, keptDegrees;
    } cases[] = {{false, 10.0f, 10.0f},
                 {false, 25.0f, 15.0f},
                 {true, 25.0f, 15.0f},
                 {false, -60.0f, -45.0f},
                 {true, -60.0f, -45.0f}};
    for (const auto& k : cases) {
        controller->aiming = k.aiming;
        // LimitPitch is static and takes no mode, so a step runs in the case's mode before it is
        // asked.
        Step();
        Quat q;
        QuaternionFromEuler(q, k.pitchDegrees * Degree, 0.0f, 0.0f);
        Vec3 kept;
        QuaternionToEuler(CameraController::LimitPitch(q), kept);
        // Euler angles come back in [0, 2 pi), so a pitch of -45 degrees reads as 315 and needs a
        // full turn taken off.
        const float x = kept.x > Pi ? kept.x - 2.0f * Pi : kept.x;
        EXPECT_NEAR(x, k.keptDegrees * Degree, 1e-4f) << k.aiming << " " << k.pitchDegrees;
    }
}

TEST_F(PlayerControllerLookTest, WhileATurretIsMannedTheSwipeTurnsTheTurretNotTheCamera) {
    Turret turret;
    controller->turret = &turret;
    // A copy, because the camera's target is read again after the swipe. A swipe that turned the
    // camera about z would change z and w.
    const Quat before = Active().rotationTarget;
    touches.PushTouchDown(1, 300, 100);
    Step();
    touches.PushTouchMove(1, 310, 100);
    Step();
    // 7 pixels of smoothed swipe, half the on-foot speed of 0.7.
    EXPECT_NEAR(turret.GetYaw(), -7.0f * 0.5f * 0.7f, 1e-4f)
        << "a swipe to the right turns the yaw down";
    EXPECT_FLOAT_EQ(turret.GetPitch(), 0.0f);
    EXPECT_FLOAT_EQ(Active().rotationTarget.z, before.z);
    EXPECT_FLOAT_EQ(Active().rotationTarget.w, before.w);
    // The turret dies before TearDown destroys the controller, so the pointer is dropped here.
    controller->turret = nullptr;
}

TEST_F(PlayerControllerLookTest, AimModeTakesTheWeaponsAimCameraAtTheMiddleZoomAndResumesItsZoom) {
    Camera outsideAim, insideAim;
    outsideAim.settings.cameraType = CameraSettings::FixedCamera;
    outsideAim.settings.fov = 0.8f;
    // Copied before aiming changes the outside camera's view. The two are equal in content and are
    // told apart by address.
    insideAim.settings = outsideAim.settings;
    gun.aimCameraPos = &outsideAim;
    player.currentWeapon = &gun;
    player.weaponType = 1;

    controller->EnterAimMode();
    ASSERT_TRUE(controller->aiming);
    EXPECT_EQ(manager->GetActiveCamera(), &outsideAim.settings);
    EXPECT_EQ(outsideAim.settings.target1, &player);
    EXPECT_EQ(Active().blendDuration, 0) << "the first switch is instant";
    EXPECT_FLOAT_EQ(controller->zoom, 2.5f);
    // The base is now the aim camera's own 0.8 and not the 1.0 from SetUp: 0.8 / 2.5 = 0.32.
    EXPECT_FLOAT_EQ(outsideAim.settings.fov, 0.8f / 2.5f);
    // The amount is added to the zoom: 2.5 + 1 = 3.5, still under the weapon's maximum of 4.
    controller->AdjustZoom(1.0f);
    EXPECT_FLOAT_EQ(outsideAim.settings.fov, 0.8f / 3.5f);

    controller->ExitAimMode(true);
    EXPECT_FLOAT_EQ(outsideAim.settings.fov, 0.8f) << "the aim camera's view comes back";
    EXPECT_EQ(controller->zoomCamera, nullptr);
    EXPECT_TRUE(controller->followCameraPending);

    // After an interruption the zoom comes back; inside, the inside aim camera serves, over
    // the aim camera's blend.
    gun.aimCameraInside = &insideAim;
    controller->outsideCamera = 0;
    // With this set, entering aim keeps the 3.5 left from before; without it the zoom would start
    // at the middle again, as in the first half.
    controller->aimResume = true;
    controller->EnterAimMode();
    EXPECT_EQ(manager->GetActiveCamera(), &insideAim.settings);
    EXPECT_EQ(BlendingOut().blendDuration, 100);
    EXPECT_FLOAT_EQ(controller->zoom, 3.5f);
    EXPECT_FLOAT_EQ(insideAim.settings.fov, 0.8f / 3.5f);
    controller->ExitAimMode(true);
    // Both cameras are locals, so the weapon lets go of them before they die.
    gun.aimCameraPos = gun.aimCameraInside = nullptr;
}

// The two flags move in opposite directions, and leaving aim must restore both, or the player
// would stay hidden.
TEST_F(PlayerControllerLookTest, AScopeShowsItsAimModelInsteadOfThePlayerWhileAiming) {
    AimModel scope;
    gun.aimModel = &scope;
    player.currentWeapon = &gun;
    player.weaponType = 1;
    controller->EnterAimMode();
    EXPECT_TRUE(scope.shown);
    EXPECT_FALSE(player.shown);
    controller->ExitAimMode(true);
    EXPECT_FALSE(scope.shown);
    EXPECT_TRUE(player.shown);
    gun.aimModel = nullptr;
}

TEST_F(PlayerControllerLookTest, ARidingResetLooksFarAheadAlongTheVehicle) {
    // A quarter turn about z: the vehicle faces -x.
    class Horse : public Entity {
    public:
        const Vec3* GetPosition() const override { return &at; }
        const Quat* GetRotation() const override { return &heading; }
        Vec3 at{2.0f, 3.0f, 0.0f};
        // 0.7071 in z and w is a 90 degree turn, which carries +y to -x; +y is thus the vehicle's
        // unturned forward direction. From (2, 3) a point 999 units ahead is (-997, 3).
        Quat heading{0.0f, 0.0f, 0.70710678f, 0.70710678f};
    } horse;
    player.ridden = &horse;
    controller->ResetCamera();
    EXPECT_NEAR(Active().lookPoint.x, 2.0f - 999.0f, 1e-2f);
    EXPECT_NEAR(Active().lookPoint.y, 3.0f, 1e-2f);
    player.ridden = nullptr;
}

// Gives a level four follow cameras that differ by address alone, so a test can tell which one a
// step has picked.
class FollowCameraTest : public PlayerControllerLookTest {
protected:
    void SetUp() override {
        PlayerControllerLookTest::SetUp();
        for (Camera* c : {&outside, &far, &drawn, &inside}) {
            c->settings.cameraType = CameraSettings::FixedCamera;
            c->settings.fov = 1.0f;
        }
        level.SetPlayerCameras(&outside, &far, &drawn, &inside);
    }
    Camera outside, far, drawn, inside;
    // Declared after the cameras it refers to, so it is destroyed before them.
    LevelDef level;
};

TEST_F(FollowCameraTest, OutsideTheLevelsCameraFollowsThePlayerBlendedTowardItsFarPartner) {
    controller->cameraDistanceBlend = 0.25f;
    Step();
    EXPECT_EQ(manager->GetActiveCamera(), &outside.settings);
    EXPECT_EQ(outside.settings.target1, &player);
    EXPECT_EQ(outside.settings.link, &far.settings);
    EXPECT_FLOAT_EQ(outside.settings.linkBlend, 0.25f);
    EXPECT_TRUE(controller->followCameraPending) << "pinching now moves the camera";
    EXPECT_EQ(Active().blendDuration, 0) << "the first switch is instant";
    // An unchanged count over further steps shows that the controller does not switch again to a
    // camera that is already active.
    const size_t controllers = manager->GetControllerCount();
    Step(3);
    EXPECT_EQ(manager->GetControllerCount(), controllers) << "the active camera stays";

    // A drawn weapon has its own camera, taken once no weapon switch is pending.
    player.AllocateSlots(2);
    // With the switch still pending, a drawn weapon alone must not change the camera.
    player.RequestWeaponSwitch(1, false);
    player.SetHolstered(false);
    Step();
    EXPECT_EQ(manager->GetActiveCamera(), &outside.settings);
    player.CompleteSwitch();
    // Drawn again explicitly, so the check does not depend on how completing the switch leaves the
    // holster.
    player.SetHolstered(false);
    Step();
    EXPECT_EQ(manager->GetActiveCamera(), &drawn.settings);
    EXPECT_EQ(drawn.settings.link, &far.settings);
    player.SetHolstered(true);
    player.AllocateSlots(0);
    Step();
    EXPECT_EQ(manager->GetActiveCamera(), &outside.settings);

    // A pinch with the outside follow camera moves it nearer or farther.
    controller->AdjustZoom(0.5f);
    EXPECT_FLOAT_EQ(controller->cameraDistanceBlend, 0.0f);
    EXPECT_FLOAT_EQ(outside.settings.linkBlend, 0.0f);
}

// Inside, the switch depends on the pending flag, and taking the camera clears it. That is why a
// camera set afterwards survives further steps until SetOutsideCamera is called again.
TEST_F(FollowCameraTest, InsideTheInsideCameraIsTakenOnceAfterAReset) {
    Step();
    ASSERT_EQ(manager->GetActiveCamera(), &outside.settings);
    controller->SetOutsideCamera(false);
    Step();
    EXPECT_EQ(manager->GetActiveCamera(), &inside.settings);
    EXPECT_EQ(inside.settings.target1, &player);
    // The duration is read from the controller being left, which sits under the new active one.
    EXPECT_EQ(BlendingOut().blendDuration, 300);
    EXPECT_FALSE(controller->followCameraPending);
    EXPECT_FALSE(controller->lookAtOnSwitch) << "the switch looked at the player";
    // A script's camera stays until the next reset.
    manager->SetCamera(&settings, 0, 1.0f, -1, false);
    Step(2);
    EXPECT_EQ(manager->GetActiveCamera(), &settings);
    controller->SetOutsideCamera(true);
    Step();
    EXPECT_EQ(manager->GetActiveCamera(), &outside.settings);
}

} // namespace
