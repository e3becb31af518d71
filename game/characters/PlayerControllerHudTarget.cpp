// The HUD's bars: the health and experience bars of the panel, and the target's health bar placed
// over its head (gui/hud/PlayerHud draws it, with the threat icon of a locked character).
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/HudLayoutRecords.h"
#include "game/characters/HudReadouts.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/combat/AimTarget.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/CameraNode.h"
#include "world/Entity.h"

namespace {

using hud_records::ExperienceRecord;
using hud_records::HealthRecord;

// Background, fill and cursor frames of the bars of sprite 1; the experience bar's overlay
// shows the experience the rested pool adds.
constexpr int32_t HealthFrames[3] = {150, 151, 152};
constexpr int32_t ExperienceFrames[3] = {155, 156, 157};
constexpr int32_t ExperienceOverlayFrame = 52;
// Also the target bar's starting fill; UpdateTargetGauge picks another colour before it ever shows
// that bar.
constexpr uint32_t BarColour = 0x7fff0000u;
constexpr int32_t TargetBarWidth = 30;
constexpr int32_t TargetBarHeight = 5;
constexpr float TargetBarMaximum = 100.0f;
// The bar floats this far above the head.
constexpr float TargetBarLift = 2.5f;
// The bar's colour while the player has rested experience to spend.
constexpr uint32_t RestedBarColour = 0x7f671baeu;

// Vehicles are Actors too, so the kind check is what keeps them from getting a bar. A null entity
// gives null, since dynamic_cast passes null through.
const Actor* AsCharacter(const Entity* entity) {
    const auto* actor = dynamic_cast<const Actor*>(entity);
    return actor && actor->GetKind() != Actor::Kind::Vehicle ? actor : nullptr;
}

// Height is the z extent of the model's bounds: -0.5 to 1.5 gives 2.0. A missing model or an empty
// or inverted box falls back to the default, so the bar never sinks to the feet or below.
float ModelHeight(const Actor& character) {
    const AnimatedModelInstance* model = character.GetModel();
    if (!model) return Actor::DefaultModelHeight;
    const float height = model->boundsMax.z - model->boundsMin.z;
    return height > 0.0f ? height : Actor::DefaultModelHeight;
}

} // namespace

// Positions come from the on-foot layout even if another layout is current. Without a layout both
// panel bars sit at 0, 0, but the target bar is still set up, because UpdateTargetGauge relies on
// the size given here.
void PlayerController::InitHudGauges() {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    GuiLevel* onFoot = layouts ? layouts->GetLevel(OnFootLayout) : nullptr;
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    // Zeroes the outputs first: x and y are reused for both bars, so a record past the layout's
    // end would otherwise inherit the previous bar's place. Only the upper bound is checked, so
    // record must not be negative.
    const auto place = [&](int32_t record, int32_t* x, int32_t* y) {
        *x = *y = 0;
        if (onFoot && record < onFoot->GetRecordCount()) {
            *x = onFoot->GetWord(record, InterfaceLevel::XWord);
            *y = onFoot->GetWord(record, InterfaceLevel::YWord);
        }
    };
    int32_t x = 0, y = 0;
    place(HealthRecord, &x, &y);
    healthGauge.Init(sprite, HealthFrames[0], HealthFrames[1], HealthFrames[2], 0, 0, x, y);
    place(ExperienceRecord, &x, &y);
    experienceGauge.Init(sprite, ExperienceFrames[0], ExperienceFrames[1], ExperienceFrames[2],
                         ExperienceOverlayFrame, 0, x, y);
    experienceGauge.fillColour = BarColour;
    // The target's bar is two plain rectangles in HUD units.
    targetGauge.Init(nullptr, 0, 0, -1, 0, 0, 0, 0);
    targetGauge.width = TargetBarWidth;
    targetGauge.height = TargetBarHeight;
    targetGauge.fillColour = BarColour;
    targetGauge.maxValue = TargetBarMaximum;
    targetGauge.visible = false;
    if (const auto* player = dynamic_cast<const Player*>(GetControlledPlayer())) {
        healthGauge.SetValue(player->health, player->maxHealth);
        const PlayerDef* definition = player->GetPlayerDef();
        // The maximum is the level table's entry for the player's current level, or 0 without a
        // definition.
        experienceGauge.SetValue(float(player->experience),
                                 definition ? float(definition->levels.GetExperience(player->level))
                                            : 0.0f);
    }
}

// UpdateHud calls this first because its button and crosshair fades read gaugeTarget. That stays
// set even when the bar ends up hidden for want of a camera or a screen point.
void PlayerController::UpdateTargetGauge() {
    const bool autoAimOn = AimTarget::GetAimAssist().on;
    const Entity* chosen = nullptr;
    // While aiming, a lock wins, and autoAimTarget counts only with aim assist off. Otherwise
    // assist asks the focus hook, and an unset hook means no target.
    if (IsAiming())
        chosen = lockTarget ? lockTarget : (autoAimOn ? nullptr : autoAimTarget);
    else
        chosen = autoAimOn ? (hooks.focusEntity ? hooks.focusEntity() : nullptr) : autoAimTarget;
    const Actor* target = AsCharacter(chosen);
    gaugeTarget = target;
    // Hidden up front, so each early return below leaves no stale bar on screen.
    targetGauge.visible = false;
    if (!target) return;
    const auto* player = dynamic_cast<const Player*>(GetControlledPlayer());
    const auto* npc = dynamic_cast<const Npc*>(target);
    // Rested experience outranks hostility, so a hostile target also gets the rested colour.
    // Targets that are not an Npc fall through to green.
    if (player && player->bonusXpPool > 0)
        targetGauge.fillColour = RestedBarColour;
    else if (npc && npc->IsHostile())
        SetGaugeColour(targetGauge, 1.0f, 0.0f, 0.0f);
    else
        SetGaugeColour(targetGauge, 0.0f, 1.0f, 0.0f);
    targetGauge.SetValue(target->health, target->maxHealth);
    const CameraManager* cameras = CameraManager::GetInstance();
    const CameraNode* camera = cameras ? cameras->GetCameraNode() : nullptr;
    if (!camera) return;
    const Vec3& at = target->GetNodePosition();
    ScreenPoint head;
    if (!camera->WorldToScreen(Vec3{at.x, at.y, at.z + ModelHeight(*target)}, head)) return;
    // The bar paints in sprite units, GetSpriteUnitScale screen pixels each.
    const float unit = GetSpriteUnitScale();
    // Centres the bar on the head and puts its bottom edge above it. With unit 2 and a head at
    // 400, 300, x is 200 - 15 = 185 and y is 150 - 5 - 2.5 = 142.5, cut to 142.
    targetGauge.x = int32_t(head.x / unit - float(targetGauge.width) * 0.5f);
    targetGauge.y = int32_t(head.y / unit - float(targetGauge.height) - TargetBarLift);
    targetGauge.visible = true;
}
