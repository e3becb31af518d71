#pragma once
// The player's controller: it turns the on-screen pad and the HUD's key zones into events of
// the player's state machine, once per logic step, and feeds the HUD. It is the player's actor
// controller; constructing it makes it the player controller, and the pointer is cleared when
// it goes. Aiming, the camera, riding and the HUD's drawing and buttons hook into the step at
// the points Update names; until they come, those steps do nothing.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/characters/HudButtonHooks.h"
#include "game/characters/PlayerWeaponChoice.h"
#include "game/characters/actor/ActorController.h"
#include "gui/AnimatedGauge.h"
#include "gui/TouchManager.h"
#include "gui/VirtualPad.h"
#include "gui/WeaponSwipeSelector.h"

#include <cstdint>

class CameraManager;
struct CameraSettings;
class Entity;
class GuiLevel;
class Stream;
class TriggerTimer;
class Turret;
class Vehicle;
class WritableStream;

// What the gameplay state above provides: its cinematic flag (read and set) and whether the
// tutorial lets the stick move the player. Unset hooks mean: no cinematic, the stick allowed.
struct PlayerControllerHooks {
    bool (*isCinematic)() = nullptr;
    void (*setCinematic)(bool on) = nullptr;
    bool (*stickAllowed)() = nullptr;
    // The gameplay state's focus entity, which the renderer outlines in that colour (ARGB);
    // null clears it.
    void (*setFocus)(Entity* entity, uint32_t argb) = nullptr;
    // The tutorial's permissions for the fire button, the weapon, the context action and the
    // lock-on button (unset: all allowed); whether a race runs; whether a character offers
    // dialogue (unset: none does).
    bool (*tutorialAllows)(int32_t permission) = nullptr;
    bool (*raceRunning)() = nullptr;
    bool (*hasDialogue)(const Entity* character) = nullptr;
    // The gameplay state's focus entity, or null (unset: none).
    Entity* (*focusEntity)() = nullptr;
    // A hardware controller is the input (unset: the touch screen is).
    bool (*hardwarePadInput)() = nullptr;
    // Shows a tutorial unless it was shown; whether a controller or keyboard drives the game;
    // uses the nearby object its first or second way (its interaction's use operations).
    void (*showTutorialOnce)(int32_t tutorial) = nullptr;
    bool (*hardwareControls)() = nullptr;
    void (*useObject)(Entity* object, bool second) = nullptr;
    // The tutorial page shown now draws the stick itself, so the HUD leaves it out (unset: no
    // page does).
    bool (*tutorialHidesStick)() = nullptr;
    // Makes the HUD's map of the routes when a controller is made and there is none (unset:
    // none is made).
    void (*makeRouteMap)() = nullptr;
};

class PlayerController : public ActorController, public InstanceHolder<PlayerController> {
public:
    static constexpr int32_t HudModeCount = 4;
    // Asks the next step to set HUD mode 0.
    static constexpr int32_t HudModeResetRequest = -1;
    static constexpr int32_t IdleEventPeriodMs = 2000;
    static constexpr int32_t IdleTimedEvent = 47;
    // Key 7 stays down only while a touch still holds its zone.
    static constexpr int32_t ClaimedHoldKey = 7;
    static constexpr int32_t PadAngleRingSize = 10;
    // The scripted walk's speed on foot and in the saddle.
    static constexpr float WalkToTargetSpeed = 1.0f;
    static constexpr float WalkToTargetRidingSpeed = 0.8f;
    // With the run key down the stick runs from 0.4 up, with only the stick touched it walks
    // below 0.4: each range is stretched to 0..1.
    static constexpr float WalkRunSplit = 0.4f;
    static constexpr float RunRangeScale = 1.6666666f;
    static constexpr float WalkRangeScale = 2.5f;
    // A quick tap on the pad turns the camera to look this far behind it.
    static constexpr float RecentreDistance = 999.0f;
    static constexpr int32_t RecentreMs = 100;
    static constexpr float RecentreBlend = 0.05f;
    // The zoom slider's layout element.
    static constexpr int32_t ZoomSliderElement = 36;

    static inline PlayerControllerHooks hooks;
    static inline HudButtonHooks buttonHooks;

    // The HUD's minimap comes with the controller; the World deletes it with the level's other
    // singletons.
    explicit PlayerController(Entity* player = nullptr);
    ~PlayerController() override;

    // One logic step of the player's input; nothing while disabled.
    void Update() override;
    void OnActorDestroyed() override;
    // Stores the mode modulo 4 and puts the on-foot layout's zones up; -1 is kept and makes the
    // next step set mode 0.
    void SetHudMode(int32_t mode);
    // Locks the stick (its zone, key 8, goes off); unlocking leaves aim mode.
    void SetControlsLocked(bool locked);
    // The stick's speed this step (kept in speedFactor). With withRanges the run key (36) and
    // the stick-touched key (34) pick the run or the walk part of the stick's strength.
    float GetPadSpeed(bool withRanges);
    // The unit direction in the ground plane the stick (or the scripted walk) points.
    void GetPadDirection(Vec3& out) const;
    // Leaves aim mode and has the next step reselect the follow camera (riding: the vehicle's).
    void ResetCamera();
    // Stores the outside flag and resets the camera (the scripts' outside and inside calls).
    void SetOutsideCamera(bool outside);
    // The HUD's controls, drawn over the scene.
    virtual void DrawControls() {}
    // Places the held weapon's aim model (a scope) in front of the camera.
    virtual void PlaceAimModel();
    virtual void StopAiming() { aiming = false; }
    // Aim mode on foot (PlayerControllerFoot.cpp): entering needs a firearm and the player's
    // consent; leaving clears the zoom-slider latch and, when the player's state refuses and
    // force is off, is retried each step.
    virtual void EnterAimMode();
    virtual void ExitAimMode(bool force);
    // The scripts' aim switch: enters aim mode, or leaves it by force.
    void SetAimMode(bool on);
    // The base search of the current state's transitions, then a pending weapon switch
    // completes on a fire or hold event nobody took.
    int32_t HandleEvent(int32_t event, int32_t time, int32_t param) override;
    bool CanFireNow() const;
    bool CanUseWeapon() const;
    // Turns the player toward target in the ground plane and plays the interaction action;
    // nothing for null.
    void FaceAndInteract(Entity* target);

    // Tutorial permissions the on-foot input asks for.
    enum Permission : int32_t {
        FirePermission,
        WeaponPermission,
        ContextPermission,
        LockOnPermission,
        BoostPermission,
        // Getting on and off a horse.
        HorseActionPermission
    };
    // A shot from the hip keeps the fire input alive this long.
    static constexpr int32_t HipFireHoldMs = 3000;
    // An aim key released later than this after aim mode started ends it; sooner latches it.
    static constexpr int32_t AimLatchMs = 500;
    static constexpr int32_t AimKey = 6;
    static constexpr int32_t ContextKey = 7;
    // The context button (element 14 of the on-foot layout) shows this frame when key 7 is a
    // plain button; 86 and 87 mean take and leave cover.
    static constexpr int32_t ContextButtonElement = 14;
    static constexpr int32_t PlainContextFrame = 171;
    static constexpr int32_t TakeCoverFrame = 86;
    static constexpr int32_t LeaveCoverFrame = 87;
    static constexpr int32_t NoIcon = -1;
    bool aimResume = false;
    bool aimExitRequest = false;
    int32_t aimTimer = 0;
    int32_t hipFireHold = 0;
    // The floating icon (the use icon, or the mount icon over the nearest vehicle): its frame,
    // NoIcon when hidden, and its place: HUD units across and down, and the screen depth.
    int32_t interactIcon = NoIcon;
    float interactIconPos[3] = {};
    bool interactUsed = false;
    bool interactTutorialArmed = false;

    // Riding (PlayerControllerRiding.cpp).
    // The nearest vehicle, when the player may get on it now (the host's menu key).
    void OnMountButton();
    // The riding layout and the vehicle's camera, and the player gets on: through the get-on
    // animation of the nearest mount point (leftOnly: the left one, as after a horse call), or
    // at once without animate.
    void MountVehicle(Vehicle* vehicle, bool animate = true, bool leftOnly = false);
    // Gets the controlled player off its vehicle and gives back the on-foot HUD and camera:
    // toSide plays the get-off animation on a free side, else the player gets off at once.
    void DismountAndReset(bool toSide);
    // The ridden vehicle stops where it is; auto-gallop ends.
    void StopRiddenVehicle();
    // Brings the player's horse (call) or only makes sure there is one, parked; testOnly asks
    // whether a call would work. True when it would (outside camera, on foot).
    virtual bool CallHorse(bool call, bool testOnly);
    // The player's horse, made parked when there is none.
    Vehicle* GetOrCallHorse();
    // An object that leaves the level is no longer the player's horse.
    void ForgetObject(const Entity* leaving);
    // The horse made by the horse call, kept across calls; not owned.
    Vehicle* playerHorse = nullptr;
    // The entity a script told the player to follow; not owned, forgotten when it goes.
    Entity* followTarget = nullptr;
    // The scope is up in the saddle; time since the last aim input with the weapon raised.
    bool ridingScope = false;
    int32_t scopeIdleTimer = 0;
    // The boost goes on without the boost key.
    bool autoGallop = false;
    // The last mount came from the mount icon or the mount button.
    bool mountedByTouch = false;
    // The stick's quick tap of this step, kept for the gait-up while riding.
    bool stickTapped = false;

    // The player under control, or null.
    Entity* GetControlledPlayer() const { return controlledPlayer; }

    CameraManager* cameraManager = nullptr;
    // The on-foot layout while the HUD shows.
    GuiLevel* hudLayout = nullptr;
    int32_t hudMode = 0;
    // The alternate HUD: the quest counter moves to the right-hand box.
    bool alternateHud = false;
    // A panel of the HUD (the map or the stats) covers the screen: titles wait under it.
    bool overlayPanelUp = false;
    float padAngleRing[PadAngleRingSize] = {};
    int32_t padAngleIndex = 0;
    float speedFactor = 0.0f;
    // Keys 34 (stick touched) and 36 (run range) in this step.
    bool stickTouched = false;
    bool runKeyDown = false;
    // Off: the on-foot input is skipped and a ridden vehicle is held.
    bool footInputEnabled = true;
    // The zoom slider owns the left thumb.
    bool controlsSuspended = false;
    // While set the player walks toward it, not where the stick points; not owned.
    Entity* walkToTarget = nullptr;
    int32_t idleEventTimer = 0;
    // The low-health warning holds the idle event back (the HUD sets it).
    bool lowHealthWarning = false;
    // The viewport's centre in HUD units; the crosshair.
    float screenCentre[2] = {};
    // The zoom slider in HUD units: x0, x1, y0, y1.
    int32_t zoomSliderRect[4] = {};
    // Whether the controlled player may be saved now: there is one, and it plays no bound
    // clip (its movement comes from the clip, not from the player).
    bool CanSavePlayer() const;
    // The controller's share of the player's level record: one byte, the outside-camera flag.
    // Loading keeps its low bit; false when the byte is missing.
    void SaveCameraMode(WritableStream& stream) const;
    bool LoadCameraMode(Stream& stream);

    // The on-screen stick; the hardware direction keys 26 to 36 drive it too.
    VirtualPad pad;
    // While set, the hardware direction keys do not reach the pad.
    bool controlsLocked = false;
    bool aiming = false;
    bool ridingAim = false;
    // 1 with the outside camera, 0 with the inside one.
    int32_t outsideCamera = 1;
    // Set by the HUD's update while a nearby object can be used.
    bool interactionOffered = false;
    // The turret the player mans, or null; not owned (a turret that goes leaves it first).
    Entity* turret = nullptr;
    // Manning a turret (PlayerControllerTurret.cpp): the turret's layout and zones, and its aim
    // camera following the player; leaving gives back the on-foot HUD and the camera that was
    // active before, unless the turret goes with its level (restoreView false).
    void EnterTurret(Turret* gun);
    void LeaveTurret(bool restoreView = true);
    // The camera active when the player took the turret; not owned, used only while it is manned.
    CameraSettings* cameraBeforeTurret = nullptr;
    // A short tap latched aim mode on (the zoom slider sets it).
    bool zoomSliderLatched = false;
    int32_t aimModeEntries = 0;
    int32_t aimModeExits = 0;

    // The aim control is held, or the controlled character rides with riding aim on.
    bool IsAiming() const;
    // The controlled player rides.
    bool IsRiding() const;
    // The target locked on to, and the one auto-aim found while the aim control is released;
    // not owned.
    Entity* lockTarget = nullptr;
    Entity* autoAimTarget = nullptr;
    int32_t chargeTimeMs = 0;
    int32_t fullChargeTimeMs = 0;
    // The crosshair lies on a hit part of the auto target: auto-aim leaves the shot alone.
    bool crosshairOnTarget = false;
    // The weapon button's size; a shot kicks it to 4 and the HUD eases it back.
    float buttonScale = 1.0f;
    // A shot or swing of the player's weapon: counted, the crosshair kicks and the weapon
    // button swells.
    void OnPlayerFired();
    int32_t shotsFired = 0;
    // The aim heading is not corrected toward the weapon's muzzle.
    bool noAimCorrection = false;

    // A hit on the player side: the HUD's damage indicators point toward the attacker (null for
    // damage over time). They come with the HUD; until then the last hit is kept, the attacker
    // by its place (it may be gone by the next step).
    void AddHitIndicator(const Entity* attacker, float amount);
    bool lastHitHasAttacker = false;
    Vec3 lastHitFrom;
    float lastHitAmount = 0.0f;
    int32_t hitIndicatorCount = 0;
    // The HUD's experience-gain display: the last gain, how long it shows and how long it has.
    int32_t xpGainValue = 0;
    int32_t xpGainDisplayMs = 0;
    int32_t xpGainElapsedMs = 0;
    // The HUD health gauge: the value it shows and its change animation from the start value.
    float healthGaugeValue = 0.0f;
    float healthGaugeStart = 0.0f;
    int32_t healthGaugeAnimMs = 0;
    // The HUD's coin-change display, written by the inventory: the last change, how long it
    // still shows and the second timer of a spend (its hold before it moves). Both count down
    // with the game's steps, also while a menu or a popup holds the controller's own update:
    // the menus draw the HUD under them.
    void AdvanceCoinChange(int32_t stepMs);
    static constexpr int32_t CoinChangeShownMs = 2000;
    static constexpr int32_t CoinChangeHoldMs = 500;
    int32_t coinChangeValue = 0;
    int32_t coinChangeDisplayMs = 0;
    int32_t coinChangeSecondMs = 0;
    // The camera look, lock-on and zoom (PlayerControllerLook.cpp).
    static constexpr int32_t LookZoneKey = 19;
    static constexpr int32_t FireZoneKey = 5;
    static constexpr int32_t AimZoneKey = 6;
    static constexpr int32_t LockOnZoneKey = 20;
    static constexpr int32_t LockBlendMs = 200;
    // Sets the lock (null clears it): the lock's turn blends in again and the offset restarts.
    void SetLockTarget(Entity* target);
    // The auto-aim target under the crosshair and whether the crosshair lies on one of its hit
    // parts; lockCheck also asks whether it may be locked.
    void UpdateAutoTarget(bool lockCheck);
    // Zooms the aiming camera by delta within the weapon's range; else moves the follow camera.
    void AdjustZoom(float delta);
    void AdjustCameraDistance(float delta);
    // The aim touch as a zoom slider while aiming with a zooming weapon.
    void UpdateZoomSlider();
    // The follow camera of the moment: the cover camera after aiming in cover, else the
    // level's outside (drawn-weapon) or inside camera.
    void SelectFollowCamera(bool afterAimStop = false);
    // The aim camera while aiming, else the active camera; it takes the zoom.
    CameraSettings* zoomCamera = nullptr;
    float savedZoom = 0.0f;
    bool followCameraPending = false;
    bool cameraSwitchInstant = true;
    bool lookAtOnSwitch = false;
    float cameraDistanceBlend = 0.5f;
    // The look and pinch touches (slots of the touch manager) and the pointers they held.
    TouchManager::Slot* lookTouch = nullptr;
    int32_t lookPointer = TouchManager::NoPointer;
    float lookSmoothed[2] = {};
    float lookLast[2] = {};
    TouchManager::Slot* pinchTouch = nullptr;
    float pinchDistance = 0.0f;
    bool autoTargetLockable = false;
    int32_t lockBlendTimer = 0;
    bool lockFresh = false;
    Quat lockOffset;
    Quat lockOffsetSmoothed;
    TouchManager::Slot* zoomSliderTouch = nullptr;
    int32_t aimTouchTimer = 0;
    static constexpr uint32_t AimingHighlight = 0x4cffffffu;
    static constexpr uint32_t LockCompleteHighlight = 0x4cff0000u;
    // The charged lock was used; the next shot is the charged one until the firing clears it.
    bool lockChargeFired = false;
    bool chargedShot = false;
    // The aiming zoom (a field-of-view divisor) and the aiming camera's unzoomed field of view.
    float zoom = 1.0f;
    float aimBaseFov = 0.7853982f;

    // The HUD's common colour (ARGB); a hit sets it and the HUD fades it back.
    static constexpr uint32_t HudNeutralRgb = 0xFFFFFFFFu;
    uint32_t hudRgb = HudNeutralRgb;

    // The gameplay HUD's state (PlayerControllerHud.cpp), which gui/hud/PlayerHud draws over
    // the scene. Layouts by index: on foot, riding, turret.
    static constexpr int32_t OnFootLayout = 0;
    static constexpr int32_t RidingLayout = 1;
    static constexpr int32_t TurretLayout = 4;
    // Damage indicators: 0 front, 1 left, 2 back, 3 right; AllDirections raises every one.
    static constexpr int32_t HitDirections = 4;
    static constexpr int32_t AllDirections = -1;
    // The HUD's share of a logic step: colour fades toward the auto target's, the weapon
    // button's scale eases back, the shared clock runs and the indicators pulse while the
    // low-health warning is up (else fade).
    void UpdateHud(int32_t stepMs, bool lowHealthWarning);
    // The inventory's quick-buy offer of the step: its page runs, the low-health warning follows
    // a health item offered, and a touch the offer's button holds leaves the HUD's zones.
    void UpdateQuickBuyOffer(int32_t stepMs);
    // The step's crosshair kick: while the fire key is down after a shot, the fire button's
    // kicking record swings out and back.
    void UpdateCrosshairKick();
    // Leaves aim mode and stops the low-health sound (the gameplay state's focus moved).
    void StopAimAndWarning();
    static constexpr int32_t NoSound = -1;
    // The looping low-health sound's play id.
    int32_t warningSound = NoSound;
    void RaiseHitIndicators(int32_t direction, float amount, float maxHealth);
    // The indicators of a hit on the controlled player: toward the attacker as the camera sees
    // it, all four without an attacker (or without a camera).
    void RaiseHitIndicatorsFrom(const Entity* attacker, float amount);
    // The per-step fade of the indicators without the low-health warning.
    void FadeHitIndicators(int32_t stepMs);
    // The timer whose countdown shows; null hides it. Not owned.
    void SetShownTimer(const TriggerTimer* timer) { shownTimer = timer; }
    // Queues an in-game interface tracking event; the game installs it.
    static inline void (*trackUiEvent)(int32_t id) = nullptr;
    float hitIndicators[HitDirections] = {};
    uint32_t buttonColour = HudNeutralRgb;
    uint32_t crosshairColour = HudNeutralRgb;
    bool crosshairKick = false;
    const TriggerTimer* shownTimer = nullptr;
    int32_t msCounter = 0;
    bool horseCallAllowed = false;
    bool promotionsOff = false;
    float warningPhase = 0.0f;
    // The bar's screen correction of the device profile: offset (units) and width factor.
    float staminaBarOffset = 0.0f;
    float staminaBarFactor = 1.0f;
    // The layout being drawn for the player's state.
    int32_t CurrentLayout() const;
    // The target's health bar over its head and the character it shows, or null (not owned).
    AnimatedGauge targetGauge;
    const Entity* gaugeTarget = nullptr;
    // The health and experience bars from the on-foot layout, and the target's hidden bar.
    void InitHudGauges();
    // The step's target bar: which character, its colour, its health and its place.
    void UpdateTargetGauge();
    // The ridden mount's share of its stamina (0 without a stamina time, 1 without a mount).
    float RidingStaminaShare() const;

    // The HUD's buttons (PlayerControllerButtons.cpp). The menu shortcuts and the gauges' values
    // run in every step; menus that stay over the game call HandleHudTouches themselves.
    void HandleHudTouches();
    // The badge buttons of in-game menu tabs 1 and 2: their timers run and a release opens the
    // tab.
    void UpdateTabBadge1(int32_t stepMs);
    void UpdateTabBadge2(int32_t stepMs);
    // A badge's countdown, its count of new items and its blink, in ms; others set them.
    struct TabBadge {
        int32_t countdownMs = 0;
        int32_t newItems = 0;
        int32_t blinkMs = 0;
    };
    TabBadge tabBadges[2];
    // When the promotion's wait ends (wall-clock ms), or NoDeadline.
    static constexpr int64_t NoDeadline = -1;
    int64_t promotionDeadlineMs = NoDeadline;
    AnimatedGauge healthGauge;
    AnimatedGauge experienceGauge;

private:
    // The steps of Update that come with aiming, the camera, riding and the HUD buttons.
    void UpdateFootInput();
    void UpdateCoverInput();
    // True when it used the step: took or left cover, used an object.
    bool UpdateContextAction();
    // The riding input step: throttle, brake, gait-up, boost, heading and the riding aim.
    void UpdateRiding();
    // Turns the camera by the look and, unless suspended, by the stick; pitchDelta gathers the
    // stick's pitch.
    void SteerWithCamera(bool suspended, float& pitchDelta);
    void UpdateRidingAim(Vehicle& vehicle);
    void RaiseRidingScope(Vehicle& vehicle);
    // Lowers the weapon raised on foot or in the saddle, and the scope with it.
    void LowerRidingWeapon(bool force);
    void UpdateBoost(Vehicle& vehicle);
    void UpdateRidingHeading(Vehicle& vehicle, bool suspended, float pitchDelta);
    // The vehicle the controlled player rides, or null.
    Vehicle* RiddenVehicle() const;
    // The vehicle's own camera follows it and blends in.
    void ActivateVehicleCamera(Vehicle& vehicle);
    void UpdateTargetHighlight();
    void ResetLockCharge();
    // The HUD's weapon box over the player's weapons (PlayerWeaponChoice.cpp).
    void UpdateWeaponSelector();
    PlayerWeaponChoice weaponChoice{*this};
    WeaponSwipeSelector weaponSelector{&weaponChoice};

public:
    WeaponSwipeSelector& GetWeaponSelector() { return weaponSelector; }
    WeaponChoice& GetWeaponChoice() { return weaponChoice; }

private:
    void UpdateLockOn();
    void UpdateLook();
    void UpdateWeaponAndCamera();
    // The context action's use icon over the nearby object; true when it used the object.
    bool UpdateUseIcon(bool riding);
    bool PlaceUseIcon(const Entity& object);
    void UpdateLockOnButton(bool inCover);
    // The player's weapon-up timer restarts.
    void KeepWeaponUp();
    CameraSettings* AimCamera() const;
    void ApplyAimZoom();
    // A switch over blendMs, or a cut when the next switch is marked instant (which clears it).
    void SwitchCamera(CameraSettings* camera, int32_t blendMs);
    // A follow camera's switch; it looks at the player after a reset.
    void ActivateCamera(CameraSettings* camera);
    // The camera the World made for the level at its load, the play camera of a level that
    // names no follow camera of its own.
    static CameraSettings* LevelPlayCamera();
    // Step 5 of the foot input: the fire, context and lock-on buttons; true when one moved.
    bool UpdateButtons(int32_t time, int32_t stepMs);
    int32_t AnimationTime() const;
    // True while riding or mounting; the on-foot steps wait.
    bool UpdateMountPrompt();
    // True while a turret is manned: the look turns it.
    bool UpdateTurretInput();

    void RunScriptedWalk();
    void UpdateIdleEvent(int32_t stepMs);
    void UpdatePad(int32_t stepMs);
    void RecentreCamera();
    void UpdateInputKeys();
    bool IsCinematic() const { return hooks.isCinematic && hooks.isCinematic(); }
    void SetCinematic(bool on) {
        if (hooks.setCinematic) hooks.setCinematic(on);
    }
    void ReadLayout();
    // The button step of Update, only while the gameplay state exists.
    void UpdateHudButtons();
    // True when the touch claimed by zone key is released inside the zone (or anywhere, when
    // not inZone).
    static bool ReleasedInZone(int32_t key, bool inZone = true);
    void UpdateTabBadge(int32_t index, int32_t stepMs, int32_t key, bool inZone, int32_t tab,
                        int32_t trackingId);
    void UseBagButtonInMenu();
    void UpdatePromotionWait();
    void UpdateGauges();

    Entity* controlledPlayer;
};

// Tears the player controller down, when there is one; the pointer is null afterwards. Safe to
// call twice (the gameplay state and the world both do).
void DestroyPlayerController();
