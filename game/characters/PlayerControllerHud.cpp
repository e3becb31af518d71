// The gameplay HUD's state that the player controller's steps keep: the damage indicators
// raised by hits and faded, the colours and the weapon button's scale easing toward the target's,
// the crosshair kick, the low-health warning and the quick-buy offer. gui/hud/PlayerHud draws it.
#include "game/characters/Actor.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/HudLayoutRecords.h"
#include "game/characters/HudReadouts.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiLevelManager.h"
#include "gui/InputState.h"
#include "gui/SpriteTween.h"
#include "gui/TouchManager.h"
#include "scene/graph/CameraNode.h"
#include "sound/SoundManager.h"
#include "world/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace hud_records;

constexpr int32_t FireKey = 5;
constexpr float IndicatorFadePerMs = 0.02f;
constexpr float IndicatorBase = 50.0f;
constexpr float IndicatorMax = 100.0f;
// Per step ms: the colours' share of the way to their goal and the weapon button's easing.
constexpr float FadePerMs = 0.005f;
constexpr float FiredButtonScale = 4.0f;
constexpr float WarningTurnPerMs = 0.0062831854f;
constexpr float TwoPi = 6.2831853f;
constexpr float WarningPulse = 70.0f;
// The crosshair kick: out and back by 30 degrees, 50 ms each; past 72 degrees it ends.
constexpr float KickAngle = 0.5235988f;
constexpr float KickSeconds = 0.05f;
// Each swing overshoots a little before it settles (back ease-out).
constexpr int32_t KickEasing = 2;
constexpr float KickEndAngle = 1.2566371f;
constexpr uint32_t RedRgb = 0x00FF0000u;
constexpr uint32_t WhiteRgb = 0x00FFFFFFu;
constexpr float OpaqueAlpha = 255.0f;
constexpr float FaintAlpha = 13.0f;

GuiLevel* Layout(int32_t index) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(index) : nullptr;
}

bool KeyDown(int32_t key) {
    const InputState* input = InputState::GetInstance();
    return input && input->IsKeyDown(key);
}

// Each byte of from moves share of the way toward the same byte of to.
uint32_t FadeBytes(uint32_t from, uint32_t to, float share, uint32_t mask) {
    uint32_t out = from & ~mask;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        if (((mask >> shift) & 0xFFu) == 0) continue;
        const float a = static_cast<float>((from >> shift) & 0xFFu);
        const float b = static_cast<float>((to >> shift) & 0xFFu);
        const float value = std::clamp(a + (b - a) * share, 0.0f, 255.0f);
        // Rounded toward the goal, so a fade always arrives.
        const auto byte = static_cast<uint32_t>(b > a ? std::ceil(value) : std::floor(value));
        out |= byte << shift;
    }
    return out;
}

} // namespace

int32_t PlayerController::CurrentLayout() const {
    if (turret) return TurretLayout;
    const auto* actor = dynamic_cast<const Actor*>(GetControlledPlayer());
    return actor && actor->IsRiding() ? RidingLayout : OnFootLayout;
}

void PlayerController::RaiseHitIndicators(int32_t direction, float amount, float maxHealth) {
    if (!(maxHealth > 0.0f)) return;
    const float share = IndicatorBase * amount / maxHealth;
    for (int32_t d = 0; d < HitDirections; ++d) {
        if (direction != AllDirections && d != direction) continue;
        float value = hitIndicators[d] + share;
        // A fresh hit shows at half strength at least.
        if (value <= IndicatorBase) value = IndicatorBase + share;
        hitIndicators[d] = std::min(value, IndicatorMax);
    }
}

void PlayerController::RaiseHitIndicatorsFrom(const Entity* attacker, float amount) {
    const auto* actor = dynamic_cast<const Actor*>(GetControlledPlayer());
    if (!actor) return;
    const CameraManager* cameras = CameraManager::GetInstance();
    const CameraNode* camera = cameras ? cameras->GetCameraNode() : nullptr;
    const Vec3* from = attacker ? attacker->GetPosition() : nullptr;
    const Vec3* at = actor->GetPosition();
    int32_t direction = AllDirections;
    if (from && at && camera) {
        direction = int32_t(
            ClassifyDirection(*from, *at, camera->GetWorldForward(), camera->GetWorldRight()));
    }
    RaiseHitIndicators(direction, amount, actor->maxHealth);
}

namespace {

void StopWarningSound(int32_t& playId) {
    if (playId == PlayerController::NoSound) return;
    SoundManager* sounds = SoundManager::GetInstance();
    if (sounds && sounds->IsPlaying(playId)) sounds->StopSound(playId, 0.0f);
    playId = PlayerController::NoSound;
}

} // namespace

void PlayerController::StopAimAndWarning() {
    if (IsAiming()) ExitAimMode(true);
    StopWarningSound(warningSound);
}

namespace {

SpriteTween* KickTween(int32_t layoutIndex) {
    GuiLevel* layout = Layout(layoutIndex);
    if (!layout) return nullptr;
    return layout->GetTween(layoutIndex == PlayerController::RidingLayout ? RidingFireKickRecord
                                                                          : FireKickRecord);
}

} // namespace

void PlayerController::OnPlayerFired() {
    ++shotsFired;
    crosshairKick = true;
    buttonScale = FiredButtonScale;
    if (SpriteTween* tween = KickTween(CurrentLayout())) tween->SetAngle(0.0f);
}

void PlayerController::UpdateCrosshairKick() {
    SpriteTween* tween = KickTween(CurrentLayout());
    if (!tween) return;
    if (KeyDown(FireKey) && crosshairKick && !tween->HasKeyframes()) {
        tween->AddRotation(KickAngle, KickSeconds, KickEasing);
        tween->AddRotation(-KickAngle, KickSeconds, KickEasing);
    }
    if (tween->GetAngle() > KickEndAngle) crosshairKick = false;
}

void PlayerController::AdvanceCoinChange(int32_t stepMs) {
    coinChangeDisplayMs = std::max(0, coinChangeDisplayMs - stepMs);
    coinChangeSecondMs = std::max(0, coinChangeSecondMs - stepMs);
}

void PlayerController::UpdateHud(int32_t stepMs, bool lowHealthWarning) {
    UpdateTargetGauge();
    const float share = std::min(1.0f, FadePerMs * static_cast<float>(stepMs));
    const bool target = autoAimTarget != nullptr;
    hudRgb = FadeBytes(hudRgb, target ? RedRgb : WhiteRgb, share, WhiteRgb);
    // Not aiming, the gauge's character beside the crosshair fades the button and shows the
    // crosshair; the button is tinted only while the crosshair is on a target.
    const bool beside = gaugeTarget && !crosshairOnTarget && !IsAiming();
    const float buttonGoal = beside ? FaintAlpha : OpaqueAlpha;
    const float crosshairGoal = beside ? OpaqueAlpha : FaintAlpha;
    const uint32_t buttonRgb = crosshairOnTarget ? hudRgb : WhiteRgb;
    buttonColour =
        (FadeBytes(buttonColour, static_cast<uint32_t>(buttonGoal) << 24, share, 0xFF000000u) &
         0xFF000000u) |
        buttonRgb;
    crosshairColour = FadeBytes(
        crosshairColour, static_cast<uint32_t>(crosshairGoal) << 24 | WhiteRgb, share, 0xFF000000u);
    if (buttonScale > 1.0f)
        buttonScale = std::max(1.0f, buttonScale - share * (buttonScale - 1.0f));
    msCounter += stepMs;
    if (xpGainElapsedMs < xpGainDisplayMs)
        xpGainElapsedMs = std::min(xpGainDisplayMs, xpGainElapsedMs + stepMs);
    if (lowHealthWarning) {
        const auto* player = dynamic_cast<const Player*>(GetControlledPlayer());
        const PlayerDef* definition = player ? player->GetPlayerDef() : nullptr;
        SoundManager* sounds = SoundManager::GetInstance();
        const Vec3* at = player ? player->GetPosition() : nullptr;
        // A definition without a warning sound plays none, rather than asking for a nameless one.
        if (definition && sounds && at && *definition->warningSound.c_str() != '\0' &&
            (warningSound == NoSound || !sounds->IsPlaying(warningSound)))
            warningSound = sounds->PlaySound(definition->warningSound, *at, 0);
        warningPhase =
            std::fmod(warningPhase + static_cast<float>(stepMs) * WarningTurnPerMs, TwoPi);
        for (float& value : hitIndicators) value = std::fabs(std::cos(warningPhase)) * WarningPulse;
    } else {
        StopWarningSound(warningSound);
        FadeHitIndicators(stepMs);
    }
}

void PlayerController::UpdateQuickBuyOffer(int32_t stepMs) {
    Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    inventory->UpdatePopup(static_cast<uint32_t>(stepMs));
    const ItemDef* offered = inventory->GetPendingItem();
    lowHealthWarning = offered && offered->IsHealthConsumable();
    // The offer's page sits over the HUD: a touch its button took is the offer's alone, so the
    // zone it went down in lets go of it and neither holds its key nor acts on its release.
    const auto* button = dynamic_cast<const GuiButton*>(inventory->GetBuyButton());
    if (!offered || !button || button->GetState() != GuiButton::Pressed) return;
    TouchManager* touches = TouchManager::GetInstance();
    TouchManager::Slot* touch =
        touches ? touches->FindOrAllocSlot(button->GetPointer(), false) : nullptr;
    if (!touch || touch->claim == TouchManager::NoClaim) return;
    if (InputState* input = InputState::GetInstance()) input->SetKeyUp(touch->claim);
    touch->claim = TouchManager::NoClaim;
}

void PlayerController::FadeHitIndicators(int32_t stepMs) {
    for (float& value : hitIndicators)
        value = std::max(0.0f, value - IndicatorFadePerMs * static_cast<float>(stepMs));
}

float PlayerController::RidingStaminaShare() const {
    const auto* rider = dynamic_cast<const Actor*>(GetControlledPlayer());
    const auto* mount = rider ? dynamic_cast<const Vehicle*>(rider->ridden) : nullptr;
    if (!mount) return 1.0f;
    const VehicleDef* definition =
        mount->vehicleDef ? mount->vehicleDef : dynamic_cast<const VehicleDef*>(mount->definition);
    // Without a stamina time there is nothing to share out.
    const int32_t full = definition ? definition->staminaTime : 0;
    if (full <= 0) return 0.0f;
    return std::clamp(float(mount->stamina) / float(full), 0.0f, 1.0f);
}
