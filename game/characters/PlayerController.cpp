/*
 * Runs one logic step of player input per Update call, turning stick, keys and HUD touches into
 * movement, aiming and camera changes. The pad is stepped first, the key states are read after it,
 * and the later steps work from the flags and the speed those two leave in the controller. While a
 * cinematic is on, the whole sequence gives way to a scripted walk that feeds the same speed and
 * direction queries from a target instead of the stick. The on-foot layout is looked up by
 * SetHudMode, which also moves the touch zones, so whatever reads the layout must come after it.
 */
#include "game/characters/PlayerController.h"

#include "engine/core/Application.h"
#include "engine/core/DataReader.h"
#include "engine/core/Quat.h"
#include "engine/core/System.h"
#include "engine/core/WritableStream.h"
#include "game/characters/Actor.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/InputState.h"
#include "gui/SpriteBatch.h"
#include "gui/TouchManager.h"
#include "render/driver/Renderer.h"
#include "world/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.2831853f;
constexpr float HalfPi = 1.5707963f;
// A state of this type holds the player: a scripted walk leaves it for action 1.
constexpr int32_t HeldStateType = 6;
constexpr int32_t StandAction = 1;
// Layout words of an element's size.
constexpr int32_t WidthWord = 5;
constexpr int32_t HeightWord = 6;

// Gives 0 without an application, so countdowns fed from it stand still.
int32_t StepMs() {
    const Application* application = System::GetApplication();
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

Actor* AsActor(Entity* entity) {
    return dynamic_cast<Actor*>(entity);
}

// The forward axis, the image of (0, -1, 0), of the turn about z by yaw.
Vec3 ForwardOfYaw(float yaw) {
    // Yaw 0 gives (0, -1, 0) and yaw HalfPi gives (1, 0, 0).
    return {std::sin(yaw), -std::cos(yaw), 0.0f};
}

} // namespace

// An entity that is not an Actor leaves the base class with null, while controlledPlayer still
// holds the entity; code using actor therefore tests it separately.
PlayerController::PlayerController(Entity* player)
    : ActorController(AsActor(player)), controlledPlayer(player) {
    if (!MapRoutes::GetInstance() && hooks.makeRouteMap) hooks.makeRouteMap();
    cameraManager = CameraManager::GetInstance();
    // The player starts on foot, whatever camera the last controller left.
    if (cameraManager) cameraManager->riding = false;
    idleEventTimer = IdleEventPeriodMs;
    pad.Reset(-1, -1);
    // Must precede ReadLayout and InitHudGauges: it sets hudLayout, and ReadLayout returns at once
    // without one.
    SetHudMode(0);
    ReadLayout();
    InitHudGauges();
    Renderer* renderer = GetSpriteRenderer();
    if (const Rect* viewport = renderer ? renderer->GetViewport() : nullptr) {
        // HUD units are half pixels here, so the centre is a quarter of the size: a viewport 960
        // wide gives 240.
        screenCentre[0] = float(viewport->Width()) * 0.25f;
        screenCentre[1] = float(viewport->Height()) * 0.25f;
    }
}

PlayerController::~PlayerController() {
    // Undoes the registration made by SetHudMode; the layout itself is not deleted here.
    if (hudLayout) hudLayout->RegisterTouchZones(false);
}

void PlayerController::OnActorDestroyed() {
    ActorController::OnActorDestroyed();
    // This is a second, non-owning pointer to the character beside the base class's; once it is
    // null, CanSavePlayer answers false.
    controlledPlayer = nullptr;
}

void PlayerController::ReadLayout() {
    // Without the layout or the element the rectangle keeps its earlier values, zeros at first.
    if (!hudLayout || ZoomSliderElement >= hudLayout->GetRecordCount()) return;
    const int32_t x0 = hudLayout->GetWord(ZoomSliderElement, InterfaceLevel::XWord) / 2;
    const int32_t y0 = hudLayout->GetWord(ZoomSliderElement, InterfaceLevel::YWord) / 2;
    zoomSliderRect[0] = x0;
    // Position and size are halved separately in integers: x 101 and width 41 give 50 to 70.
    zoomSliderRect[1] = x0 + hudLayout->GetWord(ZoomSliderElement, WidthWord) / 2;
    zoomSliderRect[2] = y0;
    zoomSliderRect[3] = y0 + hudLayout->GetWord(ZoomSliderElement, HeightWord) / 2;
}

void PlayerController::Update() {
    if (!enabled) return;
    if (IsCinematic()) {
        RunScriptedWalk();
        return;
    }
    // Done before any input is handled, so this step's touches already meet the restored layout.
    if (hudMode == HudModeResetRequest) SetHudMode(0);
    const int32_t stepMs = StepMs();
    UpdateIdleEvent(stepMs);
    UpdatePad(stepMs);
    UpdateInputKeys();
    UpdateTargetHighlight();
    UpdateWeaponSelector();
    HandleHudTouches();
    UpdateLockOn();
    const bool mounted = UpdateMountPrompt();
    // The cinematic flag is asked again because the steps above can run game code that raises it.
    // The turret step is not called at all when the mount step reports true.
    if (!mounted && !UpdateTurretInput() && !IsCinematic()) {
        UpdateLook();
        if (footInputEnabled) UpdateFootInput();
        UpdateWeaponAndCamera();
    }
    UpdateHudButtons();
    // Must run before UpdateHud, which takes the low-health flag this call settles;
    // UpdateIdleEvent, earlier in the step, still sees the previous value.
    UpdateQuickBuyOffer(stepMs);
    UpdateHud(stepMs, lowHealthWarning);
    if (hudLayout) hudLayout->UpdateAnimations();
}

// The step of a script sequence: without a walk target the player stands; with one it walks
// by the normal locomotion code, GetPadSpeed and GetPadDirection leading it to the target.
void PlayerController::RunScriptedWalk() {
    if (!walkToTarget) return;
    // The flag is down only while the locomotion code runs. It has to be raised again before
    // returning, or the next Update would take the normal input path instead of coming back here.
    SetCinematic(false);
    if (actor && !IsRiding() && actor->currentState &&
        actor->currentState->stateType == HeldStateType)
        actor->PlayAction(StandAction);
    UpdateFootInput();
    if (IsRiding()) {
        UpdateRiding();
    } else if (actor) {
        actor->UpdateMovement(StepMs());
    }
    SetCinematic(true);
}

void PlayerController::UpdateIdleEvent(int32_t stepMs) {
    const ActorStateDef* state = actor ? actor->currentState : nullptr;
    const bool standingIdle = state && state->stateType == ActorStateDef::Navigation &&
                              state->action == 0 && actor->IsHolstered();
    if (!standingIdle) {
        idleEventTimer = IdleEventPeriodMs;
        return;
    }
    idleEventTimer -= stepMs;
    // Fires only below zero: with 16 ms steps the timer is exactly 0 after 125 steps and the event
    // comes on the 126th. The overshoot is dropped, and a low-health warning skips the event but
    // still restarts the wait.
    if (idleEventTimer >= 0) return;
    if (!lowHealthWarning) actor->TriggerControllerEvent(IdleTimedEvent);
    idleEventTimer = IdleEventPeriodMs;
}

void PlayerController::UpdatePad(int32_t stepMs) {
    const bool stickAllowed = !hooks.stickAllowed || hooks.stickAllowed();
    // A blocked stick is zeroed and its direction keys cleared, since pad.Update does not run and
    // the last deflection would otherwise persist.
    if (controlsSuspended || controlsLocked || !stickAllowed) {
        pad.angle = 0.0f;
        pad.strength = 0.0f;
        VirtualPad::SetDirectionKeys(0, VirtualPad::NoSector);
    } else {
        pad.Update(stepMs);
    }
    // The pad keeps its tap until the next release: one recentring per tap, and in the saddle
    // one gait up.
    stickTapped = pad.shortTap;
    if (pad.shortTap) {
        pad.shortTap = false;
        RecentreCamera();
    }
    float sectorAngle = pad.angle;
    if (actor && actor->GetMoveMode() == Actor::ModeCover) {
        Vec3 euler;
        QuaternionToEuler(actor->GetEffectiveRotation(), euler);
        const float cameraYaw = cameraManager ? cameraManager->angleZ : 0.0f;
        // In cover the stick's sector is taken relative to the actor's heading, not the camera's.
        // Camera yaw 0.5, pad angle 1.0 and actor yaw 0.25 give about 5.03; the sum is not wrapped
        // to one turn here.
        sectorAngle = TwoPi - cameraYaw - pad.angle + euler.z;
    }
    pad.UpdateDirection(sectorAngle);
}

// Turns the camera to look behind it, far away along its heading.
void PlayerController::RecentreCamera() {
    if (!cameraManager || !actor) return;
    // With angleZ 0 the yaw is Pi, so the point lies 999 units along +y from the actor, at the
    // actor's own height.
    const float yaw = cameraManager->angleZ + Pi;
    const Vec3& from = actor->GetNodePosition();
    const Vec3 forward = ForwardOfYaw(yaw);
    const Vec3 point{from.x + forward.x * RecentreDistance, from.y + forward.y * RecentreDistance,
                     from.z};
    cameraManager->SetLookAtTarget(point, RecentreMs, RecentreBlend, false, false);
}

void PlayerController::UpdateInputKeys() {
    InputState* input = InputState::GetInstance();
    if (!input) return;
    input->Update();
    stickTouched = input->IsKeyDown(VirtualPad::DeflectedKey);
    runKeyDown = input->IsKeyDown(VirtualPad::RunKey);
    TouchManager* touches = TouchManager::GetInstance();
    const bool claimed =
        touches && touches->FindClaimedTouch(ClaimedHoldKey, TouchManager::AnyState, 0);
    // Without a touch manager nothing counts as claimed, so the key is released then too.
    if (input->IsKeyDown(ClaimedHoldKey) && !claimed) input->SetKeyUp(ClaimedHoldKey);
}

bool PlayerController::IsRiding() const {
    return actor && actor->IsRiding();
}

void PlayerController::PlaceAimModel() {
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    if (weapon && weapon->aimModel) weapon->PlaceAimModel();
}

float PlayerController::GetPadSpeed(bool withRanges) {
    if (walkToTarget) {
        speedFactor = IsRiding() ? WalkToTargetRidingSpeed : WalkToTargetSpeed;
        return speedFactor;
    }
    const float s = pad.strength;
    if (!withRanges) {
        speedFactor = s;
    } else if (runKeyDown) {
        // The run key is tested first and wins over a touched stick. Strength 0.7 gives (0.7 -
        // 0.4) * 1.667 = 0.5, and 0.4 or less gives 0.
        speedFactor = (std::clamp(s, WalkRunSplit, 1.0f) - WalkRunSplit) * RunRangeScale;
    } else if (stickTouched) {
        // Strength 0.2 gives 0.5; from 0.4 up the walk is already at full 1.
        speedFactor = std::clamp(s, 0.0f, WalkRunSplit) * WalkRangeScale;
    } else {
        speedFactor = s;
    }
    return speedFactor;
}

void PlayerController::GetPadDirection(Vec3& out) const {
    if (walkToTarget) {
        const Vec3 from = actor ? actor->GetNodePosition() : Vec3{};
        const Vec3 to = StandingPoint(*walkToTarget);
        out = {to.x - from.x, to.y - from.y, 0.0f};
        Vec3Normalize(out);
        return;
    }
    const float cameraYaw = cameraManager ? cameraManager->angleZ : 0.0f;
    // Pad angle HalfPi means straight along the camera's heading; angle 0 with camera yaw 0 gives
    // (-1, 0, 0).
    out = ForwardOfYaw(cameraYaw + pad.angle - HalfPi);
}

void PlayerController::SetHudMode(int32_t mode) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    GuiLevel* onFoot = layouts ? layouts->GetLevel(0) : nullptr;
    // The stored pointer is used only if the manager still returns it as level 0; a layout since
    // replaced is not touched.
    if (hudLayout && hudLayout == onFoot) hudLayout->RegisterTouchZones(false);
    hudLayout = onFoot;
    // The C++ remainder keeps the sign, which is how -1 survives as the reset request while 5
    // becomes 1.
    hudMode = mode % HudModeCount;
    weaponSelector.Init(&weaponChoice, hudLayout);
    if (!hudLayout) return;
    hudLayout->RestorePositions();
    hudLayout->RegisterTouchZones(true);
}

void PlayerController::SetControlsLocked(bool locked) {
    controlsLocked = locked;
    if (TouchManager* touches = TouchManager::GetInstance())
        if (TouchKeyZone* zone = touches->FindKeyZoneByKey(VirtualPad::PadZoneKey))
            zone->enabled = !locked;
    // UpdatePad stops stepping the pad while locked, so it gets one step here, after its zone has
    // changed.
    pad.Update(StepMs());
    if (!locked) ExitAimMode(true);
}

bool PlayerController::CanSavePlayer() const {
    if (!controlledPlayer) return false;
    const EntityClipBinding* binding = controlledPlayer->GetClipBinding();
    // A binding alone does not block saving; the playing flag must be set as well.
    const bool inClip =
        binding && binding->clip && (controlledPlayer->GetFlags() & Entity::FlagClipPlaying) != 0;
    return !inClip;
}

void PlayerController::SaveCameraMode(WritableStream& stream) const {
    const uint8_t outside = outsideCamera != 0 ? 1 : 0;
    stream.Write(&outside, 1);
}

bool PlayerController::LoadCameraMode(Stream& stream) {
    DataReader in(stream, "the player controller's record");
    uint8_t outside = 0;
    // A failed read returns before the flag or the camera is changed.
    if (!in.U8(outside)) return false;
    // Only bit 0 counts: a stored 3 loads as 1 and a stored 2 as 0.
    outsideCamera = outside & 1;
    ResetCamera();
    return true;
}

bool PlayerController::IsAiming() const {
    if (aiming) return true;
    // This local hides the base class's actor and is taken from controlledPlayer; a null or
    // non-Actor player simply fails the test.
    const auto* actor = dynamic_cast<const Actor*>(controlledPlayer);
    return ridingAim && actor && actor->IsRiding();
}

void PlayerController::AddHitIndicator(const Entity* attacker, float amount) {
    const Vec3* from = attacker ? attacker->GetPosition() : nullptr;
    lastHitHasAttacker = from != nullptr;
    // A zero place can also be a real one, so lastHitHasAttacker tells whether it means anything.
    lastHitFrom = from ? *from : Vec3{};
    lastHitAmount = amount;
    ++hitIndicatorCount;
    RaiseHitIndicatorsFrom(attacker, amount);
}

void DestroyPlayerController() {
    // Deleting null does nothing in C++, so no check is needed when there is no controller.
    delete PlayerController::GetInstance();
}
