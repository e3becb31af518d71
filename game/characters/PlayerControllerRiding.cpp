// The player controller around vehicles: the mount prompt and button, getting on and off, the
// riding input that feeds the ridden vehicle (throttle, brake, gait-up, boost, heading and the
// weapon raised in the saddle), and the horse call.
#include "engine/core/Application.h"
#include "engine/core/Quat.h"
#include "engine/core/System.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/AimScreen.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/LevelDef.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/QuestStep.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiSettings.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/CameraNode.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.2831853f;
constexpr float DegToRad = 0.017453292f;

// Vehicle types the riding input tells apart.
constexpr int32_t CarType = 1;
constexpr int32_t BoatType = 2;
constexpr int32_t FlyerType = 3;
constexpr int32_t HorseType = 5;
constexpr int32_t CarriageType = 6;

// Keys of the riding layout.
constexpr int32_t FireKey = 5;
constexpr int32_t DismountKey = 7;
constexpr int32_t BoostKey = 10;
constexpr int32_t BrakeKey = 11;

// The stick's touch counts as a tap up to this age (ms).
constexpr int32_t StickTapMs = 300;
// The least throttle of a horse the stick drives.
constexpr float MinRidingThrottle = 0.1f;
// The stick's sectors and the direction bits they give the vehicle.
constexpr int32_t RightSector = 0;
// The four named sectors are two apart, and the odd sectors between them have no direction bit. A
// stick in sector 1 or 3 therefore gives the vehicle no bits in UpdateRiding.
constexpr int32_t UpSector = 2;
constexpr int32_t LeftSector = 4;
constexpr int32_t DownSector = 6;
// Each direction is its own power of two, so UpBit | DownBit (3) works as a mask for "up or down".
constexpr int32_t UpBit = 1;
constexpr int32_t DownBit = 2;
constexpr int32_t LeftBit = 4;
constexpr int32_t RightBit = 8;

// A state of this type, or one that cannot be interrupted, keeps the player in the saddle.
constexpr int32_t UncontrolledStateType = 4;
// Drive actions: the gallop's (no boost and no raised weapon), the get-off sequence (keeps the
// riding HUD), the drive states that lower the weapon by a timed event, the draw on horseback.
constexpr int32_t GallopFirstAction = 54;
constexpr int32_t GallopLastAction = 57;
// This range starts right after the gallop's, so GallopFirstAction to LeavingLastAction covers 54
// to 61 with no gap. UpdateRidingAim uses that joined range as one test; keep the two ranges
// adjacent when renumbering.
constexpr int32_t LeavingFirstAction = 58;
constexpr int32_t LeavingLastAction = 61;
constexpr int32_t AimHoldFirstAction = 47;
constexpr int32_t DrawnRideAction = 49;
constexpr int32_t RideDrawAction = 62;
// The horse comes running to the player.
constexpr int32_t HorseComesAction = 91;
constexpr int32_t HorseCalledAction = 90;

// Timed events of the riding aim.
constexpr int32_t AimingTimedEvent = 8;
constexpr int32_t LowerTimedEvent = 9;
constexpr int32_t FireHeldTimedEvent = 26;
constexpr int32_t FireUpTimedEvent = 27;
// The aim key released this late after the raise lowers the weapon; the scope falls after
// this long without aim input.
constexpr int32_t RaiseLatchMs = 501;
constexpr int32_t ScopeIdleMs = 5000;
constexpr int32_t ScopeCameraBlendMs = 100;

// The camera of a ridden vehicle blends in over this time.
constexpr int32_t VehicleCameraBlendMs = 700;
constexpr float VehicleCameraSmoothing = 1.0f;

// The mount prompt: its tutorial, its icon frame, the layout element it must lie in and the
// reach of a touch released at it.
constexpr int32_t MountTutorial = 10;
constexpr int32_t MountIconFrame = 12;
constexpr int32_t MountIconArea = 77;
constexpr float MountIconReach = 20.0f;

// The camera's yaw pulls the heading when it lies this far off the vehicle's side axis.
constexpr float HeadingPullSideDot = 0.2f;
// The stick turns the camera: its reach and the share of the vehicle's camera speed.
constexpr float StickTurnScale = 5.0f;
constexpr float StickTurnLimit = 30.0f;
constexpr float StickTurnRate = 0.7f;
constexpr float NoPitchInput = 0.001f;

// The blocked horse call's notification.
constexpr int16_t HorseBlockedKind = 5;
constexpr int32_t HorseBlockedText = 680;

const char* const RidingSound = "sfx_mc_riding";

// Length of the current step in whole milliseconds. Without an application it is 0, so timers that
// add it stand still.
int32_t StepMs() {
    const Application* application = System::GetApplication();
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

// With no tutorialAllows hook installed, everything is permitted; the hook can only take
// permissions away.
bool Permits(int32_t permission) {
    const auto& hooks = PlayerController::hooks;
    return !hooks.tutorialAllows || hooks.tutorialAllows(permission);
}

GuiLevel* LayoutAt(int32_t index) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(index) : nullptr;
}

// Prefers the typed pointer and falls back to a cast of the general definition. The result can
// still be null, so callers supply their own defaults.
const VehicleDef* DefinitionOf(const Vehicle& vehicle) {
    return vehicle.vehicleDef ? vehicle.vehicleDef
                              : dynamic_cast<const VehicleDef*>(vehicle.definition);
}

// Gives 0 for a vehicle without a definition. No named type has that value, so such a vehicle
// takes the fallback branches.
int32_t TypeOf(const Vehicle& vehicle) {
    const VehicleDef* d = DefinitionOf(vehicle);
    return d ? d->vehicleType : 0;
}

bool IsMount(int32_t type) {
    return type == HorseType || type == CarriageType;
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    Quat out;
    QuaternionLookRotation(out, direction, up);
    return out;
}

// The forward axis of a rotation: the image of (0, -1, 0).
Vec3 ForwardOf(const Quat& q) {
    // Rotating (0, -1, 0) makes the identity rotation face down the negative y axis, the same
    // direction YawDirection gives for a yaw of 0. The heading code compares the two, so both must
    // keep this convention.
    Vec3 out;
    QuaternionRotateVector(out, q, Vec3{0.0f, -1.0f, 0.0f});
    return out;
}

// The ground-plane direction of a yaw, as the camera sees it.
Vec3 YawDirection(float yaw) {
    // A yaw of 0 gives (0, -1, 0) and a quarter turn gives (1, 0, 0). The result has unit length.
    return {std::sin(yaw), -std::cos(yaw), 0.0f};
}

bool IsZero(const Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

float Wrap(float angle) {
    // fmod keeps the sign of its input, so negative results are shifted by one turn: -1.0 becomes
    // about 5.28. The result is never negative.
    angle = std::fmod(angle, TwoPi);
    return angle < 0.0f ? angle + TwoPi : angle;
}

// Leaves out the square root; compare the result with a squared reach, as CallHorse does.
float SquaredDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

CameraSettings* VehicleCamera(const Vehicle& vehicle) {
    return Camera::SettingsOf(vehicle.camera);
}

} // namespace

Vehicle* PlayerController::RiddenVehicle() const {
    // Null when there is no actor, when nothing is ridden, or when the ridden object is not a
    // Vehicle, so callers must test it even if IsRiding holds.
    return actor ? dynamic_cast<Vehicle*>(actor->ridden) : nullptr;
}

// Drops the controller's raw pointers to an entity that is leaving. It only compares addresses and
// never reads the entity. Without this, CallHorse would go on to use a stale playerHorse.
void PlayerController::ForgetObject(const Entity* leaving) {
    if (leaving && playerHorse == leaving) playerHorse = nullptr;
    if (leaving && followTarget == leaving) followTarget = nullptr;
}

bool PlayerController::UpdateMountPrompt() {
    // The context action is updated before any early return, so it runs on each call, even in
    // cover or in the saddle. Its result matters further down: an action used now must not also
    // mount a vehicle.
    const bool used = UpdateContextAction();
    if (!actor || actor->GetMoveMode() == Actor::ModeCover) return false;
    // While riding, this call drives the vehicle instead of offering one, and returns true whether
    // or not UpdateRiding ends in a dismount.
    if (IsRiding()) {
        UpdateRiding();
        return true;
    }
    const auto* player = dynamic_cast<const Player*>(actor);
    const ActorStateDef* state = actor->currentState;
    if (used || (player && player->currentInteraction) || (state && IsBusyState(*state)))
        return false;
    Vehicle* vehicle = Vehicle::FindNearest(actor->GetNodePosition());
    if (!vehicle || !Permits(HorseActionPermission)) return false;
    if (hooks.showTutorialOnce) hooks.showTutorialOnce(MountTutorial);
    const CameraNode* camera = aim_screen::ActiveCamera();
    Vec3 screen;
    if (!camera || !camera->WorldToScreen(vehicle->GetNodePosition(), screen)) return false;
    // The icon is kept in HUD coordinates. The layout rectangle and the touch circle below are
    // tested against these scaled values, not against the raw screen position.
    const float hudScale = GetGuiSettings().uiPositionScale;
    // The icon is set before the layout and touch tests, so those tests decide only whether a
    // touch mounts the vehicle, not whether the prompt has a position.
    interactIcon = MountIconFrame;
    interactIconPos[0] = screen.x * hudScale;
    interactIconPos[1] = screen.y * hudScale;
    interactIconPos[2] = screen.z;
    const GuiLevel* onFoot = LayoutAt(OnFootLayout);
    TouchManager* touches = TouchManager::GetInstance();
    // The record count is checked before any word is read, so a layout too short to hold the mount
    // area ends the call here.
    if (!onFoot || MountIconArea >= onFoot->GetRecordCount() || !touches) return false;
    // Layout words are halved to get HUD units, with integer division before the conversion. An x
    // word of 200 and a width word of 100 give an area from 100 to 150.
    const float x0 = float(onFoot->GetWord(MountIconArea, GuiLevel::XWord) / 2);
    const float y0 = float(onFoot->GetWord(MountIconArea, GuiLevel::YWord) / 2);
    const float x1 = x0 + float(onFoot->GetWord(MountIconArea, GuiLevel::WidthWord) / 2);
    const float y1 = y0 + float(onFoot->GetWord(MountIconArea, GuiLevel::HeightWord) / 2);
    const float x = interactIconPos[0], y = interactIconPos[1];
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // Only a touch released within the reach of the icon counts; a finger still resting there does
    // not mount.
    if (!touches->FindTouchInCircle(x, y, MountIconReach, TouchManager::Up)) return false;
    mountedByTouch = true;
    MountVehicle(vehicle);
    return true;
}

void PlayerController::OnMountButton() {
    // The button repeats the prompt's checks for a nearby vehicle, the permission, a running
    // interaction and a busy state, but needs neither the icon on screen nor a touch near it.
    if (!actor || IsRiding()) return;
    Vehicle* vehicle = Vehicle::FindNearest(actor->GetNodePosition());
    const auto* player = dynamic_cast<const Player*>(actor);
    const ActorStateDef* state = actor->currentState;
    if (!vehicle || !Permits(HorseActionPermission) || (player && player->currentInteraction) ||
        (state && IsBusyState(*state)))
        return;
    mountedByTouch = true;
    MountVehicle(vehicle);
}

// Points the vehicle's own camera at it and blends over. A vehicle without camera settings leaves
// the current camera in place.
void PlayerController::ActivateVehicleCamera(Vehicle& vehicle) {
    CameraSettings* camera = VehicleCamera(vehicle);
    if (!camera || !cameraManager) return;
    camera->target1 = &vehicle;
    cameraManager->SetCamera(camera, VehicleCameraBlendMs, VehicleCameraSmoothing, 0, false);
}

void PlayerController::MountVehicle(Vehicle* vehicle, bool animate, bool leftOnly) {
    if (!vehicle || !actor) return;
    // The old layout gives up its touch zones before hudLayout is replaced, because afterwards
    // there is no pointer left to release them through. The weapon selector is then set up again,
    // since it works on the new layout.
    if (hudLayout) hudLayout->RegisterTouchZones(false);
    hudLayout = LayoutAt(RidingLayout);
    if (hudLayout) hudLayout->RegisterTouchZones(true);
    weaponSelector.Init(&weaponChoice, hudLayout);
    autoGallop = false;
    // A weapon aimed on foot or in an earlier ride is lowered before mounting, so the aim flags,
    // the zoom and the player's visibility do not carry over into the new ride.
    if (aiming || ridingAim) LowerRidingWeapon(true);
    // With animate the Rider sequence gets the actor on; otherwise the actor is put in the saddle
    // at once. leftOnly matters only for the animated way.
    if (animate)
        Rider::BeginMount(actor, vehicle, leftOnly);
    else
        actor->OnMounted(vehicle);
    if (World* world = World::GetInstance())
        // A convoy rider gets off with its animation, trying the right side first.
        if (GroupManager* groups = world->GetGroupManager())
            groups->RemoveMember(*vehicle, true, false);
    ActivateVehicleCamera(*vehicle);
    if (cameraManager) cameraManager->riding = true;
    if (auto* player = dynamic_cast<Player*>(actor)) player->PublishPosition();
}

void PlayerController::DismountAndReset(bool toSide) {
    // The vehicle and the riding flag are read first, because getting off can change what
    // RiddenVehicle and IsRiding return.
    Vehicle* vehicle = RiddenVehicle();
    const bool riding = IsRiding();
    if (riding && !InStateActions(actor->currentState, ActorStateDef::Drive, LeavingFirstAction,
                                  LeavingLastAction)) {
        if (hudLayout) hudLayout->RegisterTouchZones(false);
        SetHudMode(0);
    }
    // Runs while the actor is still mounted and before ResetCamera, so the scope's field of view
    // and the hidden player are restored before the camera is reset.
    if (aiming || ridingAim) LowerRidingWeapon(true);
    // The camera target is cleared only if it is still this vehicle; a target set to something
    // else in the meantime is kept.
    if (vehicle)
        if (CameraSettings* camera = VehicleCamera(*vehicle); camera && camera->target1 == vehicle)
            camera->target1 = nullptr;
    if (actor) {
        if (toSide)
            Rider::GetOffToSide(actor, false, false);
        else
            actor->OnDismounted();
    }
    ResetCamera();
    if (cameraManager) cameraManager->riding = false;
}

void PlayerController::StopRiddenVehicle() {
    // The latch is cleared too, otherwise the next UpdateBoost would ask for a boost again and
    // undo the stop.
    autoGallop = false;
    if (Vehicle* vehicle = RiddenVehicle()) vehicle->Stop();
}

void PlayerController::UpdateRiding() {
    Vehicle* v = RiddenVehicle();
    if (!v) return;
    const int32_t type = TypeOf(*v);
    InputState* input = InputState::GetInstance();
    const ActorStateDef* state = actor->currentState;
    const bool heldInSaddle = state && (state->stateType == UncontrolledStateType ||
                                        state->Has(ActorStateDef::NotInterruptible));
    const bool racing = hooks.raceRunning && hooks.raceRunning();
    // The key's release gets the player off, unless a race is running, the vehicle is a boat, the
    // state holds the player in the saddle or the tutorial forbids it. The call ends there, since
    // the rest would steer a vehicle that is being left.
    if (!racing && type != BoatType && input && input->WasReleased(DismountKey) && !heldInSaddle &&
        Permits(HorseActionPermission)) {
        DismountAndReset(true);
        return;
    }
    const float speed = GetPadSpeed(false);
    bool suspended = false;
    // With input disabled a moving vehicle is stopped. The camera and auto target below still run,
    // but the function returns before aim, direction bits and heading.
    if (!footInputEnabled) {
        if (v->speed > 0.0f) StopRiddenVehicle();
    } else {
        if (!ridingScope && !heldInSaddle) v->SelectCamera();
        float throttle = speed;
        if (IsMount(type)) {
            // A touch up to 300 ms old may still become a tap, which asks for a faster gait, so it
            // gives no throttle yet. Exceptions are a raised weapon at gait 1 or more and walking
            // to a target. After that the throttle is at least 0.1: a pad speed of 0.05 held for
            // 500 ms gives 0.1.
            const bool freshTouch = pad.heldMs <= StickTapMs;
            if (freshTouch && (!ridingAim || v->gait < 1) && !walkToTarget)
                throttle = 0.0f;
            else
                throttle = std::max(speed, MinRidingThrottle);
            // For mounts this keeps the stick from turning the camera in SteerWithCamera; their
            // heading takes the stick directly in UpdateRidingHeading.
            suspended = true;
        } else if (input && (input->WasPressed(BrakeKey) || input->IsKeyDown(BrakeKey))) {
            v->brakeRequest = true;
            // Only a braking car loses its stick steering and its acceleration request. Other
            // vehicles here brake and steer at the same time.
            suspended = type == CarType;
        }
        v->throttle = throttle;
    }
    float pitchDelta = 0.0f;
    SteerWithCamera(suspended, pitchDelta);
    // Comes before UpdateRidingAim, which locks onto autoAimTarget when the weapon goes up and so
    // gets this step's target.
    UpdateAutoTarget(false);
    UpdateCrosshairKick();
    if (!footInputEnabled) return;
    UpdateRidingAim(*v);

    int32_t bits = 0;
    if (pad.strength > 0.0f) {
        switch (pad.sector) {
        case UpSector:
            bits = UpBit;
            break;
        case DownSector:
            bits = DownBit;
            break;
        case LeftSector:
            bits = LeftBit;
            break;
        case RightSector:
            bits = RightBit;
            break;
        default:
            break;
        }
    }
    v->inputBits = bits;

    bool gaitUp = false;
    if (IsMount(type)) {
        // The tap is consumed here, so one tap raises the gait by one request rather than on each
        // step.
        gaitUp = stickTapped;
        stickTapped = false;
    } else if (type == CarType) {
        // A car asks to accelerate for as long as the stick points up or down, backwards included,
        // unless it is braking.
        gaitUp = (bits & (UpBit | DownBit)) != 0 && !suspended;
    } else {
        gaitUp = input && (input->WasPressed(BoostKey) || input->IsKeyDown(BoostKey));
    }
    if (gaitUp) v->accelerateRequest = true;
    if (IsMount(type)) UpdateBoost(*v);
    UpdateRidingHeading(*v, suspended, pitchDelta);
}

void PlayerController::UpdateBoost(Vehicle& v) {
    InputState* input = InputState::GetInstance();
    if (!input) return;
    const bool keyDown = input->IsKeyDown(BoostKey);
    const bool galloping = InStateActions(actor->currentState, ActorStateDef::Drive,
                                          GallopFirstAction, GallopLastAction);
    // The boost is requested again each step while the key is down or the latch is set. Once the
    // gallop actions are playing, the request stops until they end.
    if ((keyDown || autoGallop) && Permits(BoostPermission) && !galloping) {
        if (input->WasPressed(BoostKey) && v.stamina > 0)
            if (SoundManager* sounds = SoundManager::GetInstance()) {
                const Vec3& at = actor->GetNodePosition();
                sounds->PlaySound(RidingSound, at.x, at.y, at.z);
            }
        if (input->IsHeld(BoostKey)) autoGallop = true;
        v.boostRequested = true;
        // Without stamina the request is still made, but the boost is not marked active and the
        // restore delay is not restarted.
        if (v.stamina > 0) {
            v.boostActive = true;
            const VehicleDef* d = DefinitionOf(v);
            v.staminaRestoreDelayMs = d ? d->staminaRestoreDelay : 0;
        }
    }
    // A tap flips the latch: off to on, and on to off with the next tap. A long hold has already
    // set it above, so its release flips it back and the gallop ends with the key. Running out of
    // stamina clears it either way.
    if (input->WasReleased(BoostKey)) autoGallop = !autoGallop;
    if (v.stamina <= 0) autoGallop = false;
}

void PlayerController::UpdateRidingHeading(Vehicle& v, bool /*suspended*/, float pitchDelta) {
    const int32_t type = TypeOf(v);
    const VehicleDef* d = DefinitionOf(v);
    const float cameraYaw = cameraManager ? cameraManager->angleZ : 0.0f;
    Quat rotation;
    // Flyers and mounts turn from their present direction toward the stick by speedFactor; the
    // other types take their heading from the camera's yaw.
    if (type == FlyerType || IsMount(type)) {
        Vec3 stick;
        GetPadDirection(stick);
        const Vec3& up = actor->upDir;
        const Quat* placed = v.GetRotation();
        const Quat from =
            IsZero(v.direction) ? placed ? *placed : Quat{} : LookRotation(v.direction, up);
        // A walk target under the player gives no stick direction: the heading stays.
        const Quat to = IsZero(stick) ? from : LookRotation(stick, up);
        QuaternionSlerp(rotation, from, to, speedFactor);
        const bool freshTouch = (lookTouch != nullptr) || pad.heldMs <= StickTapMs;
        if (IsMount(type) && !ridingScope && freshTouch) {
            const Vec3 view = YawDirection(cameraYaw);
            const Vec3 forward = ForwardOf(rotation);
            // The forward axis turned a quarter turn on the ground: forward (0, -1, 0) gives side
            // (1, 0, 0).
            const Vec3 side{-forward.y, forward.x, 0.0f};
            const float sideDot = view.x * side.x + view.y * side.y;
            const float forwardDot = view.x * forward.x + view.y * forward.y;
            // For that forward axis the side product is the sine of the camera's yaw. A yaw of 0.1
            // gives about 0.10 and leaves the heading alone; 0.3 gives about 0.30 and pulls it.
            // The forward product catches a camera looking almost straight back, where the side
            // product is small again.
            if (std::abs(sideDot) > HeadingPullSideDot || forwardDot < 0.0f) {
                QuaternionSlerp(rotation, rotation, LookRotation(view, up),
                                d ? d->cameraInterp : 1.0f);
                v.headingPulled = true;
            }
        }
    } else {
        float elevation = 0.0f;
        if (type == CarType && cameraManager) {
            elevation = cameraManager->angleX;
        } else if (type == BoatType) {
            // Kept within the limit on either side of level, as a wrapped angle.
            const float limit = v.pitchLimit;
            // Wrapped to one turn, then moved to the range around zero so the clamp works on both
            // sides. A stored 6.18 becomes about -0.10; with a limit of 0.05 it is clamped to
            // -0.05 and stored again as about 6.23.
            float p = Wrap(v.pitch + pitchDelta);
            if (p > Pi) p -= TwoPi;
            p = std::clamp(p, -limit, limit);
            // Without stick input the pitch eases back toward level.
            if (std::abs(pitchDelta) <= NoPitchInput && limit > 0.0f) p *= 1.0f - v.StepDamping();
            v.pitch = Wrap(p);
            elevation = v.pitch;
        }
        QuaternionFromEuler(rotation, elevation, 0.0f, cameraYaw);
    }
    // Only the wanted direction is set here; v.direction, from which the next turn starts, is left
    // alone.
    v.targetDirection = ForwardOf(rotation);
}

void PlayerController::SteerWithCamera(bool suspended, float& pitchDelta) {
    const CameraController* active = cameraManager ? cameraManager->GetActiveController() : nullptr;
    // While a camera is still blending in, neither looking nor stick steering runs, so nothing
    // turns the camera during the 700 ms blend after mounting.
    if (!active || active->GetBlendProgress() < 1.0f) return;
    UpdateLook();
    // Looking around stays possible in these cases; only the stick's turn is skipped. With the
    // weapon raised, pitchDelta stays 0 as well, so a boat eases back to level.
    if (suspended || ridingAim) return;
    const Vehicle* v = RiddenVehicle();
    const VehicleDef* d = v ? DefinitionOf(*v) : nullptr;
    const float rate = (d ? d->cameraInterp : 1.0f) * StickTurnRate;
    // With the stick fully sideways, a speedFactor of 1 and a cameraInterp of 1, x is 5 and the
    // camera turns 5 * 0.7 = 3.5 degrees per call. The limit of 30 only bites once speedFactor
    // exceeds 6.
    const float x = std::clamp(std::cos(pad.angle) * speedFactor * StickTurnScale, -StickTurnLimit,
                               StickTurnLimit);
    const float y = std::clamp(std::sin(pad.angle) * speedFactor * StickTurnScale, -StickTurnLimit,
                               StickTurnLimit);
    if (x != 0.0f) {
        CameraController* controller = cameraManager->GetActiveController();
        const Vec3 euler = CameraManager::EulerAngles(controller->GetRotation());
        Quat turned;
        QuaternionFromEuler(turned, euler.x, euler.y, euler.z - x * rate * DegToRad);
        controller->SetRotation(turned);
    }
    // The vertical share does not move the camera here. It is handed back to the caller, where
    // only a boat's pitch uses it.
    if (y != 0.0f) pitchDelta -= y * rate * DegToRad;
}

void PlayerController::UpdateRidingAim(Vehicle& vehicle) {
    const InputState* input = InputState::GetInstance();
    if (!input) return;
    const int32_t stepMs = StepMs();
    const ActorStateDef* state = actor->currentState;
    const WeaponDef* weapon = actor->currentWeapon;
    const bool canFire = CanFireNow();
    const bool canUse = CanUseWeapon();
    const bool racing = hooks.raceRunning && hooks.raceRunning();
    const bool blocked =
        racing || InStateActions(state, ActorStateDef::Drive, GallopFirstAction, LeavingLastAction);
    const bool scoped = weapon && weapon->aimCameraPos;
    bool start = false;
    bool end = false;
    if (!ridingAim) {
        start = !blocked &&
                ((input->WasPressed(AimKey) && canUse) || (input->WasPressed(FireKey) && canFire));
        // Both timers count from the moment the weapon goes up.
        if (start) scopeIdleTimer = aimTouchTimer = 0;
    } else {
        scopeIdleTimer += stepMs;
        aimTouchTimer += stepMs;
        // A press restarts the release timer only while the scope is down. With the scope up the
        // timer runs on, so a second tap finds it past 501 ms and its release lowers the weapon.
        if (input->WasPressed(AimKey) && !ridingScope) aimTouchTimer = 0;
        if (input->IsKeyDown(AimKey) && scoped) scopeIdleTimer = 0;
        // A quick tap leaves the weapon raised: pressed and released within 200 ms, the timer is
        // below 501. A longer hold lowers it on release, unless the zoom slider is latched. With
        // the aim key up, it also ends after 5000 ms without aim input or when firing is no longer
        // possible.
        end = (canUse && input->WasReleased(AimKey) && !zoomSliderLatched &&
               aimTouchTimer >= RaiseLatchMs) ||
              (!input->IsKeyDown(AimKey) && (scopeIdleTimer >= ScopeIdleMs || !canFire));
    }
    // A held aim or fire key outranks an end condition, because this is tested first below. Firing
    // past the idle time therefore keeps the weapon up until the key is let go.
    const bool keep = !blocked && ((ridingAim && !end) || (canUse && input->IsKeyDown(AimKey)) ||
                                   (canFire && input->IsKeyDown(FireKey)));
    if (start || keep) {
        actor->TriggerControllerEvent(AimingTimedEvent);
        if (actor->IsHolstered() && !IsStateAction(state, ActorStateDef::Drive, DrawnRideAction))
            actor->PlayAction(RideDrawAction);
        // The flag makes the sound and the lock happen once per raise, although this branch runs
        // on each step the weapon is up.
        if (!ridingAim) {
            ridingAim = true;
            if (weapon && !weapon->aimEnterSound.IsEmpty())
                if (SoundManager* sounds = SoundManager::GetInstance())
                    sounds->PlaySound(weapon->aimEnterSound, actor->GetNodePosition(), 0);
            SetLockTarget(autoAimTarget);
        }
        // Separate from the raise above, so a weapon raised by the fire key can still go to the
        // scope when the aim key follows.
        if (!ridingScope && canUse && input->IsKeyDown(AimKey)) RaiseRidingScope(vehicle);
    } else {
        if (!end) {
            QuestStep::UpdateObjectiveReminder(stepMs, false);
        } else {
            if (InStateActions(state, ActorStateDef::Drive, AimHoldFirstAction,
                               LeavingLastAction) ||
                !canFire)
                actor->TriggerControllerEvent(LowerTimedEvent);
            if (ridingAim) LowerRidingWeapon(false);
            QuestStep::UpdateObjectiveReminder(stepMs, true);
        }
    }
    // Sent on each call whether or not the weapon is raised, so the state machine always hears
    // either that fire is held or that it is up.
    actor->TriggerControllerEvent(canFire && input->IsKeyDown(FireKey) ? FireHeldTimedEvent
                                                                       : FireUpTimedEvent);
}

void PlayerController::RaiseRidingScope(Vehicle& vehicle) {
    // Set even when the weapon has no aim camera, so the caller does not try again on each step;
    // LowerRidingWeapon clears it.
    ridingScope = true;
    const WeaponDef* weapon = actor->currentWeapon;
    Camera* scope = weapon ? weapon->aimCameraPos : nullptr;
    if (!scope) return;
    CameraSettings& camera = scope->settings;
    camera.target1 = &vehicle;
    zoomCamera = &camera;
    // The camera's own field of view is saved before the zoom is applied, since LowerRidingWeapon
    // writes it back. Saving it later would store the zoomed value.
    aimBaseFov = camera.FieldOfView();
    // The scope opens halfway between the weapon's limits: 20 and 40 give 30.
    zoom = (weapon->minFov + weapon->maxFov) / 2.0f;
    ApplyAimZoom();
    if (cameraManager)
        cameraManager->SetCamera(&camera, ScopeCameraBlendMs, VehicleCameraSmoothing, 0, false);
    // The aim model stands in for the player, who is hidden until the weapon is lowered. The two
    // calls must stay paired with those in LowerRidingWeapon.
    if (weapon->aimModel) {
        weapon->EnableAimModel(true);
        actor->SetVisibleWithEffect(false);
    }
}

void PlayerController::LowerRidingWeapon(bool force) {
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    // Only a raised scope has a zoom, a model and a camera to undo; a weapon raised without it
    // goes straight to leaving aim mode. zoomCamera is null if the weapon had no aim camera.
    if (ridingScope) {
        if (zoomCamera) zoomCamera->fov = aimBaseFov;
        zoomCamera = nullptr;
        if (weapon && weapon->aimModel) {
            weapon->EnableAimModel(false);
            actor->SetVisibleWithEffect(true);
        }
        followCameraPending = true;
    }
    ExitAimMode(force);
    ridingAim = false;
    ridingScope = false;
}

bool PlayerController::CallHorse(bool call, bool testOnly) {
    const LevelDef* level = LevelDef::GetCurrent();
    const auto* horseTemplate =
        level ? dynamic_cast<const VehicleDef*>(level->GetDefaultVehicle()) : nullptr;
    if (!horseTemplate || !actor) return false;
    // Taken now because mounting below can change it, and the result at the end is about the state
    // before the call.
    const bool wasRiding = IsRiding();
    if (call && wasRiding) return false;
    const Vec3 p = actor->GetNodePosition();
    // Only a real call can be refused for this reason; with call false the horse is still
    // prepared.
    bool blocked = call && outsideCamera == 0;
    if (!blocked) {
        Vehicle* horse = playerHorse;
        // The horse is replaced when it is missing, dying, dead or of another definition than the
        // level's default vehicle. This happens for a test too, so testOnly can still create a
        // horse.
        if (!horse || horse->IsDying() || horse->IsDead() ||
            DefinitionOf(*horse) != horseTemplate) {
            World* world = World::GetInstance();
            if (horse && world) world->QueueDestroy(horse);
            horse = new Vehicle();
            horse->SpawnAt(horseTemplate, p);
            // Hidden and disabled until a call succeeds, so a horse made for a test or by
            // GetOrCallHorse does not appear in the world.
            horse->SetHidden(true);
            horse->SetEnabled(false);
            playerHorse = horse;
        }
        if (call) {
            const AnimatedModelInstance* model = horse->GetModel();
            // Without a model the reach is 0, no distance is below it, and the horse counts as far
            // away.
            const float reach = model ? model->cullDistance : 0.0f;
            const bool near =
                horse->IsEnabled() && !horse->IsHidden() &&
                SquaredDistance(horse->GetNodePosition(), p) < reach * reach &&
                !(model && model->deferredEvaluation == AnimatedModelInstance::EvaluateAtOnce);
            if (near && !testOnly) {
                if (!IsStateAction(horse->currentState, ActorStateDef::Drive, RideDrawAction))
                    horse->PlayAction(HorseComesAction);
            } else {
                const Vec3 ahead = YawDirection(cameraManager ? cameraManager->angleZ : 0.0f);
                const Quat facing = LookRotation(ahead, Vec3{0.0f, 0.0f, 1.0f});
                // The spot is tested before anything moves, so a refused call leaves the horse and
                // the player where they were.
                if (!horse->TestMove(p, facing, true)) {
                    blocked = true;
                } else if (!testOnly) {
                    horse->Stop();
                    // Player and horse get the same place and facing, and the horse's present and
                    // wanted directions agree, so it does not start turning as the mount begins.
                    actor->SetTransform(p, facing, actor->GetScale());
                    horse->SetRotation(facing);
                    horse->SetPosition(p);
                    horse->direction = horse->targetDirection = ahead;
                    horse->PlayAction(HorseCalledAction);
                    horse->SetHidden(false);
                    horse->SetEnabled(true);
                    MountVehicle(horse, true, true);
                    ResetCamera();
                }
            }
        }
        if (!blocked && !testOnly) {
            // With call false this hides and disables the horse, even one that was out in the
            // world.
            horse->SetHidden(!call);
            horse->SetEnabled(call);
            playerHorse = horse;
        }
    }
    // A test reports a blocked call only through its result; the player is not notified.
    if (blocked && !testOnly)
        if (HudNotificationQueue* queue = HudNotificationQueue::GetInstance())
            queue->PushReplacingCurrent(HorseBlockedKind, HorseBlockedText, -1);
    if (blocked) return false;
    return outsideCamera != 0 && !wasRiding;
}

Vehicle* PlayerController::GetOrCallHorse() {
    // Makes sure a horse exists and leaves it hidden. In a level without a default vehicle
    // CallHorse stops early, and playerHorse is returned as it was, possibly null.
    CallHorse(false, false);
    return playerHorse;
}
