// The controller's camera side: swiping to look, pinching to zoom, the lock-on the camera
// follows, the auto-aim target under the crosshair, the zoom slider of zooming weapons and the
// camera reset.
#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "game/characters/Actor.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/AimScreen.h"
#include "game/combat/AimTarget.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponFireRules.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Turret.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "gui/GuiLevel.h"
#include "gui/InputState.h"
#include "gui/SpriteBatch.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "world/Entity.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float DegreesToRadians = 0.017453292f;
// Share of the way the smoothed look point moves toward the touch per step.
constexpr float LookSmoothing = 0.7f;
constexpr float OnFootSensitivity = 0.7f;
constexpr float RidingSensitivity = 0.7f;
constexpr float ZoomedSensitivity = 0.2f;
constexpr float DefaultSensitivity = 0.5f;
// A swipe turns at most this many degrees per step.
constexpr float MaxLookStep = 30.0f;
// Tall screens have twice the pixels per swipe: the look turns twice as far.
constexpr int32_t TallViewportHeight = 768;
constexpr float TallViewportFactor = 2.0f;
constexpr float LookBlend = 0.3f;
// Around a locked target the look slows with the target's squared distance.
constexpr float LockedSensitivityReach = 100.0f;
constexpr float PinchZoomScale = 0.01f;
// A lock this close to the player (squared) is dropped.
constexpr float LockNearestSquared = 2.25f;
constexpr float LockOffsetSmoothing = 0.9f;
constexpr float LockTurnBlend = 0.8f;
constexpr float CrosshairToTarget = 0.2f;
constexpr float CrosshairToCentre = 0.4f;
// Screen pixels per HUD unit.
constexpr float PixelsPerHudUnit = 2.0f;
constexpr Vec3 Up{0.0f, 0.0f, 1.0f};
constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
// Aim touches: a tap under this latches aim mode, a longer hold ends it on release.
constexpr int32_t AimTapMs = 500;
constexpr int32_t AimTimerDone = 999;
// The aim button's element, whose half height (a layout word, halved into HUD units) frames
// the aim zone around the slider point.
constexpr int32_t OnFootAimButtonElement = 58;
constexpr int32_t HeightWord = 6;
constexpr float AimCameraDistance = 15.0f;
// Pitch limits of the look: the orbit and chase cameras' own, 45 degrees down and 15 up, aiming
// or not, so that the crosshair stays on the ground ahead.
constexpr float LowestLookPitch = -0.7853982f;
constexpr float HighestLookPitch = 0.2617994f;
// A manned turret turns by half the look.
constexpr float TurretLookScale = 0.5f;
// Camera switches to a follow camera, and the point ahead of the vehicle the camera looks at
// after a reset.
constexpr int32_t FollowCameraBlendMs = 300;
constexpr float CameraSmoothing = 1.0f;
constexpr int32_t NoSmoothingRamp = -1;
constexpr float VehicleLookAhead = 999.0f;

int32_t LookStepMs() {
    const Application* application = System::GetApplication();
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

// A touch's point: where it moved to, else where it went down.
void TouchPoint(const TouchManager::Slot& touch, float out[2]) {
    const bool moved = touch.state == TouchManager::Move;
    out[0] = moved ? touch.curX : touch.downX;
    out[1] = moved ? touch.curY : touch.downY;
}

bool IsLive(const TouchManager::Slot* touch) {
    return touch && (touch->state & (TouchManager::Down | TouchManager::Move)) != 0;
}

// The weapon zooms when its range has any width.
bool Zooms(const WeaponDef* weapon) {
    return weapon && weapon->maxFov != weapon->minFov;
}

const Rect* Viewport() {
    Renderer* renderer = GetSpriteRenderer();
    return renderer ? renderer->GetViewport() : nullptr;
}

float DistanceSquared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The zoom narrows the camera's view; a zoom of 0 (a range from 0) would divide by nothing, so
// the view stays as it is.
void ApplyZoom(CameraSettings* camera, float baseFov, float zoom) {
    if (camera && zoom > 0.0f) camera->fov = baseFov / zoom;
}

// The ridden vehicle's camera speed (1 without a vehicle definition).
float RidingLookSpeed(const Actor& rider) {
    const auto* vehicle = dynamic_cast<const Actor*>(rider.ridden);
    const auto* def = vehicle ? dynamic_cast<const VehicleDef*>(vehicle->definition) : nullptr;
    return def ? def->cameraInterp : 1.0f;
}

void SetFocus(Entity* entity, uint32_t argb) {
    if (PlayerController::hooks.setFocus) PlayerController::hooks.setFocus(entity, argb);
}

} // namespace

void PlayerController::UpdateLook() {
    if (cameraManager) {
        cameraManager->lowestPitch = LowestLookPitch;
        cameraManager->highestPitch = HighestLookPitch;
    }
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return;
    TouchManager::Slot* look = touches->FindClaimedTouch(LookZoneKey, TouchManager::AnyState, 0);
    TouchManager::Slot* second = nullptr;
    if (look) {
        second = touches->FindClaimedTouch(LookZoneKey, TouchManager::AnyState, 1);
    } else {
        // A thumb on the fire or lock-on button looks around too.
        TouchManager::Slot* fire =
            touches->FindClaimedTouch(FireZoneKey, TouchManager::AnyState, 0);
        TouchManager::Slot* lockOn =
            touches->FindClaimedTouch(LockOnZoneKey, TouchManager::AnyState, 0);
        const bool takeLockOn =
            lockOn && (lockOn->state == TouchManager::Down || lockOn == lookTouch || !fire);
        look = takeLockOn ? lockOn : fire;
    }
    if (look && (look != lookTouch || look->pointer != lookPointer)) {
        TouchPoint(*look, lookLast);
        lookSmoothed[0] = lookLast[0];
        lookSmoothed[1] = lookLast[1];
        lockFresh = false;
    }
    lookTouch = look;
    // An ended touch is forgotten by its pointer: the next press in its slot is a new look.
    lookPointer = IsLive(look) ? look->pointer : TouchManager::NoPointer;

    const bool pinching = IsLive(look) && IsLive(second);
    const bool pinchStarts = pinching && pinchTouch != second;
    if (!pinching) {
        if (pinchTouch) {
            lookTouch = nullptr;
            lookPointer = TouchManager::NoPointer;
        }
        pinchTouch = nullptr;
    } else {
        pinchTouch = second;
    }
    // Riding, the camera follows the horse by itself while no thumb looks; the riding scope
    // comes with the riding controls.
    if (cameraManager) cameraManager->autoFollow = !lookTouch && IsRiding();
    if (!lookTouch) return;

    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    const bool aimingNow = IsAiming();
    float s = DefaultSensitivity;
    if (!aimingNow && !lockTarget)
        s = IsRiding() ? RidingLookSpeed(*actor) * RidingSensitivity : OnFootSensitivity;
    else if (aimingNow && Zooms(weapon) && zoom > 0.0f)
        s = ZoomedSensitivity / zoom;

    float point[2];
    TouchPoint(*lookTouch, point);
    lookSmoothed[0] += (point[0] - lookSmoothed[0]) * LookSmoothing;
    lookSmoothed[1] += (point[1] - lookSmoothed[1]) * LookSmoothing;
    float dx = 0.0f, dy = 0.0f;
    if (lookTouch->state == TouchManager::Move) {
        dx = lookSmoothed[0] - lookLast[0];
        dy = lookSmoothed[1] - lookLast[1];
    }
    lookLast[0] = lookSmoothed[0];
    lookLast[1] = lookSmoothed[1];

    if (pinching) {
        float a[2], b[2];
        TouchPoint(*lookTouch, a);
        TouchPoint(*second, b);
        const float distance = std::hypot(a[0] - b[0], a[1] - b[1]);
        if (!pinchStarts) AdjustZoom((distance - pinchDistance) * PinchZoomScale);
        pinchDistance = distance;
        return;
    }
    if (auto* gun = dynamic_cast<Turret*>(turret)) {
        gun->AddAim(dx * TurretLookScale * s, dy * TurretLookScale * s);
        return;
    }
    if (dx == 0.0f && dy == 0.0f) return;
    CameraController* camera = cameraManager ? cameraManager->GetActiveController() : nullptr;
    if (!camera) return;
    const Rect* viewport = Viewport();
    if (viewport && viewport->Height() == TallViewportHeight && !aimingNow) s *= TallViewportFactor;
    dx = -std::clamp(dx, -MaxLookStep, MaxLookStep);
    dy = -std::clamp(dy, -MaxLookStep, MaxLookStep);
    Vec3 pitchAxis;
    QuaternionRotateVector(pitchAxis, camera->GetCombinedRotation(), Right);
    if (!lockTarget) {
        Quat turn, q;
        QuaternionMultiply(turn, AxisAngleInverse(Up, dx * s * DegreesToRadians),
                           AxisAngleInverse(pitchAxis, dy * s * DegreesToRadians));
        QuaternionMultiply(q, turn, camera->GetCombinedRotation());
        camera->SetRotationTarget(q, LookBlend);
        return;
    }
    if (lockBlendTimer >= 1) return;
    const float d2 =
        actor ? DistanceSquared(actor->GetNodePosition(), StandingPoint(*lockTarget)) : 0.0f;
    if (d2 > 0.0f) s = std::min(s, LockedSensitivityReach / d2);
    if (controlsLocked && lockFresh) s = 0.0f;
    Quat q;
    QuaternionMultiply(q, AxisAngleInverse(Up, dx * s * DegreesToRadians), lockOffset);
    NormalizeQuaternion(q);
    QuaternionMultiply(lockOffset, AxisAngleInverse(pitchAxis, dy * s * DegreesToRadians), q);
    NormalizeQuaternion(lockOffset);
}

void PlayerController::AdjustZoom(float delta) {
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    if (IsAiming() && AimCamera() && Zooms(weapon)) {
        zoom = std::clamp(zoom + delta, std::min(weapon->minFov, weapon->maxFov),
                          std::max(weapon->minFov, weapon->maxFov));
        ApplyAimZoom();
        return;
    }
    if (followCameraPending && outsideCamera) AdjustCameraDistance(-delta);
}

void PlayerController::AdjustCameraDistance(float delta) {
    cameraDistanceBlend = std::clamp(cameraDistanceBlend + delta, 0.0f, 1.0f);
    CameraSettings* camera = cameraManager ? cameraManager->GetActiveCamera() : nullptr;
    if (camera) camera->linkBlend = cameraDistanceBlend;
    CameraController* controller = cameraManager ? cameraManager->GetActiveController() : nullptr;
    if (!controller) return;
    controller->Update();
    Vec3 forward;
    QuaternionRotateVector(forward, controller->GetCombinedRotation(), Vec3{0.0f, -1.0f, 0.0f});
    const Vec3 at{controller->eye.x + forward.x * AimCameraDistance,
                  controller->eye.y + forward.y * AimCameraDistance,
                  controller->eye.z + forward.z * AimCameraDistance};
    controller->SetLookAtTarget(at, 0, 1.0f, false, false);
}

void PlayerController::UpdateZoomSlider() {
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    TouchManager* touches = TouchManager::GetInstance();
    if (!IsAiming() || !Zooms(weapon) || !touches) {
        zoomSliderTouch = nullptr;
        return;
    }
    if (TouchKeyZone* stick = touches->FindKeyZoneByKey(VirtualPad::PadZoneKey))
        stick->enabled = false;
    controlsSuspended = true;
    InputState* input = InputState::GetInstance();
    if (input && input->WasPressed(AimZoneKey)) aimTouchTimer = 0;
    aimTouchTimer += LookStepMs();

    TouchManager::Slot* touch = touches->FindClaimedTouch(AimZoneKey, TouchManager::AnyState, 0);
    if (touch && touch->state == TouchManager::Move) {
        const bool fresh = touch != zoomSliderTouch;
        const float y0 = float(zoomSliderRect[2]), y1 = float(zoomSliderRect[3]);
        const float y =
            std::clamp(fresh ? touch->downY : touch->curY, std::min(y0, y1), std::max(y0, y1));
        // The aim zone follows the thumb, as high as the aim button (without a layout it stays).
        TouchKeyZone* zone = touches->FindKeyZoneByKey(AimZoneKey);
        if (zone && hudLayout && OnFootAimButtonElement < hudLayout->GetRecordCount()) {
            const float half = float(hudLayout->GetWord(OnFootAimButtonElement, HeightWord)) / 4.0f;
            zone->rect.top = y - half;
            zone->rect.bottom = y + half;
        }
        // A slider without height gives the weakest zoom; the top is the strongest.
        const float share = y1 != y0 ? 1.0f - (y - y0) / (y1 - y0) : 0.0f;
        zoom = weapon->minFov + share * (weapon->maxFov - weapon->minFov);
    }
    zoomSliderTouch = touch;
    if (input && input->WasReleased(AimZoneKey)) {
        const bool quick = aimTouchTimer < AimTapMs;
        if (!zoomSliderLatched && quick) {
            zoomSliderLatched = true;
            aimTouchTimer = AimTimerDone;
        } else if ((!zoomSliderLatched && aimTouchTimer > AimTapMs) ||
                   (zoomSliderLatched && quick)) {
            zoomSliderLatched = false;
            zoomSliderTouch = nullptr;
            aimTouchTimer = AimTimerDone;
            QueueKeyRelease(*input, AimZoneKey);
        }
    }
    ApplyAimZoom();
}

CameraSettings* PlayerController::AimCamera() const {
    if (zoomCamera) return zoomCamera;
    // Riding with the scope zooms the active camera.
    return cameraManager ? cameraManager->GetActiveCamera() : nullptr;
}

void PlayerController::ApplyAimZoom() {
    ApplyZoom(AimCamera(), aimBaseFov, zoom);
}

void PlayerController::SetLockTarget(Entity* target) {
    if (target == lockTarget) return;
    lockTarget = target;
    lockBlendTimer = LockBlendMs;
    lockOffset = Quat{};
    ResetLockCharge();
    lockFresh = true;
    if (!target) SetFocus(nullptr, AimingHighlight);
}

void PlayerController::ResetLockCharge() {
    chargeTimeMs = 0;
    lockChargeFired = false;
}

void PlayerController::UpdateTargetHighlight() {
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    const bool aimingNow = IsAiming();
    const bool drawn = actor && !actor->IsHolstered();
    if (!aimingNow || !lockTarget || !AimTarget::GetAimAssist().on) {
        ResetLockCharge();
        const bool shown = !aimingNow && autoAimTarget && drawn && weapon && weapon->enableLockOn;
        SetFocus(shown ? autoAimTarget : nullptr, AimingHighlight);
        return;
    }
    if (!weapon || weapon->lockOnTimeMs <= 0) {
        ResetLockCharge();
        SetFocus(nullptr, AimingHighlight);
        return;
    }
    // The firing consumed the charged shot: the lock charges again.
    if (lockChargeFired && !chargedShot) ResetLockCharge();
    fullChargeTimeMs = weapon->lockOnTimeMs;
    chargeTimeMs += LookStepMs();
    uint32_t colour = AimingHighlight;
    if (chargeTimeMs >= fullChargeTimeMs) {
        chargeTimeMs = fullChargeTimeMs;
        colour = LockCompleteHighlight;
        const InputState* input = InputState::GetInstance();
        if (!lockChargeFired && input && input->WasPressed(FireZoneKey)) {
            lockChargeFired = true;
            chargedShot = true;
        }
    }
    SetFocus(lockTarget, colour);
}

void PlayerController::UpdateLockOn() {
    if (actor && !actor->IsHolstered() && AimTarget::GetAimAssist().on)
        SetLockTarget(autoAimTarget);
    lockBlendTimer -= LookStepMs();
    QuaternionSlerp(lockOffsetSmoothed, lockOffsetSmoothed, lockOffset, LockOffsetSmoothing);

    if (lockTarget) {
        const auto* character = dynamic_cast<const Actor*>(lockTarget);
        const auto* aim = dynamic_cast<const AimTarget*>(lockTarget);
        const bool tooNear =
            actor && DistanceSquared(actor->GetNodePosition(), StandingPoint(*lockTarget)) <
                         LockNearestSquared;
        if (tooNear || (character && (character->IsDying() || character->IsDead())) || !aim ||
            !aim->IsUnderCrosshair()) {
            SetLockTarget(nullptr);
        } else {
            const Vec3 point = aim->GetTargetPoint();
            if (CameraController* camera =
                    cameraManager ? cameraManager->GetActiveController() : nullptr) {
                const Vec3 from = camera->eye;
                Quat look, q;
                QuaternionLookRotation(
                    look, Vec3{point.x - from.x, point.y - from.y, point.z - from.z}, Up);
                QuaternionMultiply(q, look, lockOffsetSmoothed);
                camera->SetRotationTarget(q, LockTurnBlend);
            }
            Vec3 screen;
            if (const CameraNode* node = aim_screen::ActiveCamera();
                node && node->WorldToScreen(point, screen)) {
                screenCentre[0] +=
                    (screen.x / PixelsPerHudUnit - screenCentre[0]) * CrosshairToTarget;
                screenCentre[1] +=
                    (screen.y / PixelsPerHudUnit - screenCentre[1]) * CrosshairToTarget;
            }
        }
    }
    if (IsAiming()) UpdateZoomSlider();
    if (!lockTarget) {
        if (const Rect* viewport = Viewport()) {
            const float cx = float(viewport->Width()) / 2.0f / PixelsPerHudUnit;
            const float cy = float(viewport->Height()) / 2.0f / PixelsPerHudUnit;
            screenCentre[0] += (cx - screenCentre[0]) * CrosshairToCentre;
            screenCentre[1] += (cy - screenCentre[1]) * CrosshairToCentre;
        }
    }
}

void PlayerController::UpdateAutoTarget(bool lockCheck) {
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    if (!actor || (weapon && weapon->aimModel && IsAiming())) {
        autoAimTarget = nullptr;
        crosshairOnTarget = false;
        return;
    }
    bool lockable = false;
    AimTarget* found = FindAutoAimTarget(*actor, lockCheck ? &lockable : nullptr);
    if (lockCheck) autoTargetLockable = lockable;
    autoAimTarget = found ? found->GetAimOwner() : nullptr;
    crosshairOnTarget = false;
    const auto* character = dynamic_cast<const Actor*>(autoAimTarget);
    const CameraNode* node = aim_screen::ActiveCamera();
    float sx = 0.0f, sy = 0.0f;
    if (character && node && aim_screen::AutoAimCentre(sx, sy)) {
        Vec3 ray[2];
        node->ScreenPointToRay(ray, sx, sy);
        Vec3 hit;
        crosshairOnTarget = character->FindHitPart(ray, hit) >= 0;
    }
}

void PlayerController::ResetCamera() {
    if (IsAiming()) ExitAimMode(true);
    lookAtOnSwitch = true;
    aimResume = false;
    aiming = false;
    ridingAim = false;
    zoomSliderLatched = false;
    followCameraPending = outsideCamera == 0;
    // Riding, the vehicle's own camera comes back and looks far ahead along the vehicle.
    const Entity* vehicle = actor && IsRiding() ? actor->ridden : nullptr;
    if (Vehicle* own = vehicle ? RiddenVehicle() : nullptr) ActivateVehicleCamera(*own);
    const Quat* heading = vehicle ? vehicle->GetRotation() : nullptr;
    if (!heading || !cameraManager) return;
    const Vec3 ahead = ForwardOf(*heading);
    const Vec3 from = StandingPoint(*vehicle);
    cameraManager->SetLookAtTarget(Vec3{from.x + ahead.x * VehicleLookAhead,
                                        from.y + ahead.y * VehicleLookAhead,
                                        from.z + ahead.z * VehicleLookAhead},
                                   0, 1.0f, false, false);
}

void PlayerController::SelectFollowCamera(bool afterAimStop) {
    if (!actor || !cameraManager) return;
    auto* player = dynamic_cast<Player*>(actor);
    if (actor->GetMoveMode() == Actor::ModeCover && actor->coverSource) {
        // In cover the cover camera takes over once aim mode has ended.
        if (!afterAimStop || !player) return;
        ActivateCamera(player->GetCoverCamera());
        aimExitRequest = false;
        return;
    }
    const LevelDef* level = LevelDef::GetCurrent();
    if (!level) return;
    if (outsideCamera == 0) {
        if (!followCameraPending) return;
        CameraSettings* inside = Camera::SettingsOf(level->GetInsideCamera());
        if (inside) inside->target1 = actor;
        ActivateCamera(inside);
        followCameraPending = false;
        return;
    }
    CameraSettings* drawnCamera = Camera::SettingsOf(level->GetOutsideCameraOnIdle());
    CameraSettings* wanted = !actor->IsHolstered() && drawnCamera
                                 ? drawnCamera
                                 : Camera::SettingsOf(level->GetOutsideCamera());
    // A level that names no follow camera plays under the one the World made at its load, which
    // comes back after another view (the death camera's) as a named one does.
    if (!wanted) wanted = LevelPlayCamera();
    if (!wanted || wanted == cameraManager->GetActiveCamera() || actor->GetRequestedIndex() >= 0)
        return;
    wanted->target1 = actor;
    // The far partner's offsets blend in by the player's distance choice.
    wanted->link = Camera::SettingsOf(level->GetOutsideCameraFar());
    wanted->linkBlend = cameraDistanceBlend;
    followCameraPending = true;
    ActivateCamera(wanted);
}

CameraSettings* PlayerController::LevelPlayCamera() {
    const World* world = World::GetInstance();
    return world ? world->GetDefaultCamera() : nullptr;
}

void PlayerController::SwitchCamera(CameraSettings* camera, int32_t blendMs) {
    if (!camera || !cameraManager) return;
    cameraManager->SetCamera(camera, cameraSwitchInstant ? 0 : blendMs, CameraSmoothing,
                             NoSmoothingRamp, false);
    cameraSwitchInstant = false;
}

void PlayerController::ActivateCamera(CameraSettings* camera) {
    if (!camera || !cameraManager) return;
    SwitchCamera(camera, FollowCameraBlendMs);
    if (lookAtOnSwitch && actor && camera->target1 == actor) {
        cameraManager->SetLookAtTarget(actor->GetNodePosition(), 0, 1.0f, false, false);
        lookAtOnSwitch = false;
    }
}

void PlayerController::SetOutsideCamera(bool outside) {
    outsideCamera = outside ? 1 : 0;
    ResetCamera();
}
