#pragma once
// The player's controller: input, HUD and the controlled player. Constructing it makes it the
// player controller; the pointer is cleared when it goes. Input, the HUD and aiming come with
// the player: until then each step and draw does nothing.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"
#include "gui/VirtualPad.h"

#include <cstdint>

class Entity;
class Stream;
class TriggerTimer;
class WritableStream;

class PlayerController : public InstanceHolder<PlayerController> {
public:
    // The HUD's minimap comes with the controller; the World deletes it with the level's other
    // singletons.
    explicit PlayerController(Entity* player = nullptr);
    virtual ~PlayerController() = default;

    // One logic step of the player's input.
    virtual void Update() {}
    // The HUD's controls, drawn over the scene.
    virtual void DrawControls() {}
    // Places the held weapon's aim model.
    virtual void PlaceAimModel() {}
    virtual void StopAiming() { aiming = false; }
    // Aim mode on foot: entering and leaving it (leaving clears the zoom-slider latch first).
    virtual void EnterAimMode() {
        aiming = true;
        ++aimModeEntries;
    }
    virtual void ExitAimMode(bool /*instant*/) {
        zoomSliderLatched = false;
        aiming = false;
        ++aimModeExits;
    }

    // Gets the controlled player off its vehicle and gives back the on-foot controls: aiming,
    // on foot or in the saddle, ends at once and the player gets off. The side exit (toSide)
    // and the riding HUD and cameras come with the riding controls; until then the player
    // always gets off at once.
    void DismountAndReset(bool toSide);

    // The player under control, or null.
    Entity* GetControlledPlayer() const { return controlledPlayer; }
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
    // The turret the player mans, or null; not owned.
    Entity* turret = nullptr;
    // The zoom slider holds the touch that moved it.
    bool zoomSliderLatched = false;
    int32_t aimModeEntries = 0;
    int32_t aimModeExits = 0;

    // The movement input of this step: its strength (0 without input) and world direction.
    float GetMoveStrength(int32_t /*kind*/) const { return moveStrength; }
    const Vec3& GetMoveDirection() const { return moveDirection; }
    // The aim control is held, or the controlled character rides with riding aim on.
    bool IsAiming() const;
    float moveStrength = 0.0f;
    Vec3 moveDirection;
    // The target locked on to, and the one auto-aim found while the aim control is released;
    // not owned.
    Entity* lockTarget = nullptr;
    Entity* autoAimTarget = nullptr;
    int32_t chargeTimeMs = 0;
    int32_t fullChargeTimeMs = 0;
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
    // The HUD's common colour (ARGB); a hit sets it and the HUD fades it back.
    static constexpr uint32_t HudNeutralRgb = 0xFFFFFFFFu;
    uint32_t hudRgb = HudNeutralRgb;

    // The gameplay HUD (PlayerControllerHud.cpp), drawn over the scene by the gameplay state;
    // the part drawers also serve tutorial screens. Layouts by index: on foot, riding, turret.
    static constexpr int32_t OnFootLayout = 0;
    static constexpr int32_t RidingLayout = 1;
    static constexpr int32_t TurretLayout = 4;
    // Damage indicators: 0 front, 1 left, 2 back, 3 right; AllDirections raises every one.
    static constexpr int32_t HitDirections = 4;
    static constexpr int32_t AllDirections = -1;
    void DrawGameplayHud();
    void DrawHud(bool showWeapon);
    void DrawFireButton();
    void DrawActionButton();
    void DrawVirtualPad();
    void DrawAimButton();
    // The weapon button (its frame, or the weapon's icon while aiming or riding) and the
    // crosshair at the screen's centre.
    void DrawWeaponButton();
    void DrawDamageIndicators();
    void DrawShownTimer();
    // An arrow toward an objective at that screen point (behind: behind the camera); the busy
    // frame for a character in a flagged state.
    void DrawOffscreenArrow(float x, float y, bool behind, bool busy);
    // The riding HUD's stamina bar and horse icon at that share of the mount's stamina.
    void DrawRidingHud(float staminaRatio);
    // The HUD's share of a logic step: colour fades toward the auto target's, the weapon
    // button's scale eases back, the shared clock runs and the indicators pulse while the
    // low-health warning is up (else fade).
    void UpdateHud(int32_t stepMs, bool lowHealthWarning);
    // The player fired: the crosshair kicks and the weapon button swells.
    void OnPlayerFired();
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
    float buttonScale = 1.0f;
    bool crosshairKick = false;
    const TriggerTimer* shownTimer = nullptr;
    int32_t msCounter = 0;
    bool horseCallAllowed = false;
    bool promotionsOff = false;
    bool controlsSuspended = false;
    float warningPhase = 0.0f;
    // The bar's screen correction of the device profile: offset (units) and width factor.
    float staminaBarOffset = 0.0f;
    float staminaBarFactor = 1.0f;
    // The layout being drawn for the player's state.
    int32_t CurrentLayout() const;

private:
    Entity* controlledPlayer;
};

// Tears the player controller down, when there is one; the pointer is null afterwards. Safe to
// call twice (the gameplay state and the world both do).
void DestroyPlayerController();
