#pragma once
// The player's gameplay HUD drawn from the player controller's state. Layouts by the
// controller's index: on foot, riding, turret. A drawer of one controller, made where it draws.
class PlayerController;

class PlayerHud {
public:
    explicit PlayerHud(PlayerController& drawn) : controller(drawn) {}

    // The whole HUD of the step, as the gameplay state draws it over the scene.
    void DrawGameplayHud();
    // The panel: bars, heart, counters, minimap, tabs and bag (with the weapon selector).
    void DrawHud(bool showWeapon);
    // The parts tutorial screens draw alone.
    void DrawFireButton();
    void DrawActionButton();
    void DrawVirtualPad();
    void DrawAimButton();
    // The weapon button (its frame, or the weapon's icon while aiming or riding) and the
    // crosshair at the controller's screen centre; true when a scope's lens took the HUD's place.
    bool DrawWeaponButton();
    void DrawDamageIndicators();
    void DrawShownTimer();
    // An arrow toward an objective at that screen point (behind: behind the camera); the busy
    // frame for a character in a flagged state.
    void DrawOffscreenArrow(float x, float y, bool behind, bool busy);
    // An arrow for each hostile character's minimap icon nearer than the level's outer minimap
    // range whose point lies off the screen.
    void DrawOffscreenArrows();
    // The riding HUD's stamina bar and horse icon at that share of the mount's stamina.
    void DrawRidingHud(float staminaRatio);
    void DrawBoostButton();
    // The zoom slider of a zooming weapon while aiming, its knob at the zoom.
    void DrawZoomSlider();
    // The coins, cash and level numbers of the panel.
    void DrawCounters();
    // The regeneration heart, filling from below while health comes back.
    void DrawHeart();
    // The last experience gain beside the experience bar, rising and fading while it shows.
    void DrawExperienceGain();
    // The inventory's last coin change under the coins counter while it shows.
    void DrawCoinChange();
    // The target's health bar over its head, and over a locked character the threat icon.
    void DrawTargetGauge();

private:
    PlayerController& controller;
};
