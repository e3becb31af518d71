// The player's gameplay HUD, drawn over the scene: the damage indicators, the buttons with
// their pressed states, the layouts' own records, the stick, the panel and its counters, the
// minimap, the shown timer, the race's tags and the arrows toward off-screen objectives. It
// reads the player controller, whose steps keep the HUD's state; the gameplay state draws it
// whole, menus over play draw its panel and tutorial screens single parts.
#include "gui/hud/PlayerHud.h"

#include "engine/core/TextTable.h"
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "game/characters/HudLayoutRecords.h"
#include "game/characters/HudReadouts.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/LevelDef.h"
#include "game/objects/RaceDef.h"
#include "game/objects/TriggerTimer.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/QuestCounter.h"
#include "gui/Font.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiSettings.h"
#include "gui/GuiTextBox.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/TextRenderer.h"
#include "gui/TouchManager.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/InventoryMenu.h"
#include "render/driver/Renderer.h"
#include "render/driver/ScreenPoint.h"
#include "scene/graph/CameraNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

using namespace hud_records;

constexpr int32_t HeartFrame = 268;
// The tab buttons' faces while their badges are idle.
constexpr int16_t TabOneIdleFrame = 113;
constexpr int16_t LevelIdleFrame = 111;
// The player's level is written this far right of and below the level button.
constexpr int32_t LevelTextOffset = 6;
constexpr int32_t CoinsColour = 6;
constexpr int32_t CashColour = 1;
// The experience gain: "+N XP" in the bar's yellow beside the bar's right end, rising this
// far and fading out over its display time.
constexpr int32_t XpGainColour = CoinsColour;
constexpr int32_t XpGainGap = 6;
constexpr float XpGainRise = 16.0f;
constexpr float OpaqueTextAlpha = 255.0f;
// The coin change: "+N" or "-N" in the coins' yellow this far below the coins counter; a gain
// rises toward the counter and fades over its display time, a spend holds still while its
// second timer runs and then sinks away and fades.
constexpr int32_t CoinChangeGap = 12;
constexpr float CoinChangeTravel = 16.0f;
constexpr int16_t CentreAlignment = 1;
// The use and mount icons light up under a touch this near.
constexpr float FloatingIconReach = 20.0f;
constexpr int32_t FloatingIconTouchedFrame = 120;
// The flyer and the directed vehicle have no boost; the other movement types do.
constexpr int32_t FlyerVehicleType = 1;
constexpr int32_t DirectedVehicleType = 6;
// The gallop's drive actions, during which the boost button waits.
constexpr int16_t FirstGallopAction = 54;
constexpr int16_t LastGallopAction = 57;
constexpr int16_t ExhaustedAnimation = 41;
constexpr int16_t FreshAnimation = 42;
constexpr int32_t StaminaCapFrame = 170;
// Taken off the fill's width and again off the cap's position, so the two move together.
constexpr float StaminaFillInset = 5.0f;

// Keys of the buttons.
constexpr int32_t PauseKey = 2;
constexpr int32_t MapKey = 3;
constexpr int32_t FireKey = 5;
constexpr int32_t ActionKey = 7;
constexpr int32_t BagKey = 23;
constexpr int32_t HorseCallKey = 24;
constexpr int32_t BoostKey = 10;
constexpr int32_t PromotionKey = 25;
// Zones whose pressed state the HUD body shows, and the record showing it.
struct PressedZone {
    int32_t key;
    int32_t record;
};
// Each pair is a key and the record drawn while that key is touched; DrawHud walks the list after
// the idle faces, so the pressed marks lie on top.
constexpr PressedZone MenuZones[] = {{21, 47}, {22, 49}, {17, 53}, {18, 51}};
// Kept out of the list above because DrawHud shows it only when its caller asks for the weapon
// part.
constexpr PressedZone WeaponSelectorZone = {13, 5};

// The language number is added to this frame, so language 2 shows frame 259; the frames have to
// follow the text table's language order.
constexpr int32_t BagFirstLanguageFrame = 257;
constexpr int32_t ArrowFrame = 154;
constexpr int32_t CrosshairFrame = 201;
// A weapon's aimUi is added to this, so aimUi 2 gives frame 132. The scope frames below work the
// same way with aimLens, where 0 or less means no lens.
constexpr int32_t FirstWeaponIconFrame = 130;
constexpr int32_t FirstScopeFrame = 133;
// Screen pixels per unit of the controller's points (screenCentre).
constexpr float ControllerUnitPixels = 2.0f;
constexpr int32_t BusyArrowFrame = 44;
// The zoom slider's track, knob and the knob's held mark, of sprite 1.
constexpr int32_t SliderFrame = 136;
constexpr int32_t SliderKnobFrame = 137;
constexpr int32_t SliderHeldFrame = 120;
// Turns an indicator strength of 100 into an alpha of 255; WithAlpha clamps anything stronger.
constexpr float IndicatorAlphaPerUnit = 2.55f;
// Layout words are twice the painted units, so raw words are multiplied by this before painting.
// It is also the usual scale of the HUD sprites.
constexpr float HalfScale = 0.5f;

// A hardware controller is the input: the touch buttons are not drawn.
bool PadIsTheInput() {
    // A hook that is not set counts as no pad, so the touch buttons are drawn by default.
    const auto& hooks = PlayerController::hooks;
    return hooks.hardwarePadInput && hooks.hardwarePadInput();
}

// Without a tutorial hook everything is permitted; a set hook decides alone.
bool Allows(int32_t permission) {
    const auto& hooks = PlayerController::hooks;
    return !hooks.tutorialAllows || hooks.tutorialAllows(permission);
}

GuiLevel* Layout(int32_t index) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(index) : nullptr;
}

bool KeyDown(int32_t key) {
    const InputState* input = InputState::GetInstance();
    return input && input->IsKeyDown(key);
}

// The key is down through a touch of its zone (not a hardware key).
bool KeyTouched(int32_t key) {
    TouchManager* touches = TouchManager::GetInstance();
    return KeyDown(key) && touches &&
           touches->FindClaimedTouch(key, TouchManager::Down | TouchManager::Move, 0);
}

// Accepts a null layout, which lets callers pass the result of Layout straight in.
void DrawIf(GuiLevel* layout, int32_t record, bool on) {
    if (layout && on) layout->DrawRecord(record, 0, 0);
}

// The use or mount icon at its point (HUD units), only inside the on-foot layout's icon area,
// lit while a touch is down near it.
void DrawFloatingIcon(int32_t icon, float x, float y) {
    const GuiLevel* onFoot = Layout(PlayerController::OnFootLayout);
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    // The record count is checked before the words are read, because a layout may hold fewer
    // records than the index expects.
    if (icon == PlayerController::NoIcon || !sprite || !onFoot ||
        FloatingIconArea >= onFoot->GetRecordCount())
        return;
    // The words are halved into HUD units: an area at x 200 with width 100 reaches from 100 to
    // 150. The borders themselves still count as inside.
    const float x0 = float(onFoot->GetWord(FloatingIconArea, GuiLevel::XWord) / 2);
    const float y0 = float(onFoot->GetWord(FloatingIconArea, GuiLevel::YWord) / 2);
    const float x1 = x0 + float(onFoot->GetWord(FloatingIconArea, GuiLevel::WidthWord) / 2);
    const float y1 = y0 + float(onFoot->GetWord(FloatingIconArea, GuiLevel::HeightWord) / 2);
    if (x < x0 || x > x1 || y < y0 || y > y1) return;
    sprite->PaintFrameF(icon, x, y, 0);
    TouchManager* touches = TouchManager::GetInstance();
    if (touches && touches->FindTouchInCircle(x, y, FloatingIconReach,
                                              TouchManager::Down | TouchManager::Move))
        sprite->PaintFrameF(FloatingIconTouchedFrame, x, y, 0);
}

uint32_t WithAlpha(float alpha) {
    // Clamping comes before the cast because turning a negative or too large float into an
    // unsigned integer is undefined. An alpha of 127.5 becomes 127 in the top byte, while the
    // lower three keep the default colour.
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
    return a << 24 | (Sprite::DefaultColour & 0x00FFFFFFu);
}

} // namespace

// Draws one full-view overlay for each direction with a strength above zero. The layout record
// supplies just the sprite and the base frame; size and alpha are worked out here.
void PlayerHud::DrawDamageIndicators() {
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    SpriteBank* bank = SpriteBank::GetInstance();
    Renderer* renderer = GetSpriteRenderer();
    if (!layout || !bank || !renderer || !renderer->GetViewport()) return;
    int32_t index = 0, frame = 0, x = 0, y = 0;
    layout->GetSpriteInfo(HitIndicatorRecord, &index, &frame, &x, &y);
    // Records count sprites from one below the bank's numbering, hence the + 1 here and at the
    // other GetSpriteInfo calls.
    Sprite* sprite = bank->GetSprite(index + 1);
    if (!sprite) return;
    const Rect& viewport = *renderer->GetViewport();
    const float hudScale = GetGuiSettings().uiPositionScale;
    for (int32_t d = 0; d < PlayerController::HitDirections; ++d) {
        if (!(controller.hitIndicators[d] > 0.0f)) continue;
        // The direction frames follow the record's own frame, so direction 0 is the next one.
        const int32_t shown = frame + 1 + d;
        SpriteRect bounds;
        sprite->ComputeFrameBounds(&bounds, shown);
        const float w = static_cast<float>(bounds.right - bounds.left);
        const float h = static_cast<float>(bounds.bottom - bounds.top);
        // An empty frame would make the scale below divide by zero.
        if (w <= 0.0f || h <= 0.0f) continue;
        // Stretches the frame to the viewport: a 320 wide frame on a 1280 viewport gets 4 times
        // the position scale. Width and height are scaled apart, so the picture need not keep its
        // proportions.
        sprite->SetScale(static_cast<float>(viewport.Width()) / w * hudScale,
                         static_cast<float>(viewport.Height()) / h * hudScale, 1.0f);
        sprite->colour = WithAlpha(controller.hitIndicators[d] * IndicatorAlphaPerUnit);
        sprite->PaintFrameF(shown, 0.0f, 0.0f, 0);
    }
    // The sprite belongs to the shared bank; without this reset, later paints of it would keep the
    // last overlay's size and transparency.
    sprite->SetScale(HalfScale, HalfScale, HalfScale);
    sprite->colour = Sprite::DefaultColour;
}

void PlayerHud::DrawFireButton() {
    if (!controller.GetControlledPlayer() || !controller.CanFireNow() || PadIsTheInput()) return;
    const int32_t current = controller.CurrentLayout();
    // Any source of the key lights the button here, a hardware key included, unlike the KeyTouched
    // buttons.
    const bool fireDown = KeyDown(FireKey);
    if (current == PlayerController::TurretLayout) {
        GuiLevel* layout = Layout(PlayerController::TurretLayout);
        DrawIf(layout, TurretFireRecord, true);
        DrawIf(layout, TurretFireKickRecord, true);
        DrawIf(layout, TurretFirePressedRecord, fireDown);
    } else if (current == PlayerController::RidingLayout) {
        // Riding shows the fire button only with the weapon raised.
        if (!controller.ridingAim) return;
        GuiLevel* layout = Layout(PlayerController::RidingLayout);
        DrawIf(layout, RidingFireRecord, true);
        DrawIf(layout, RidingFireKickRecord, true);
        DrawIf(layout, RidingFirePressedRecord, fireDown);
    } else {
        // Every layout other than the turret and riding ones ends up here and uses the on-foot
        // records.
        GuiLevel* layout = Layout(PlayerController::OnFootLayout);
        DrawIf(layout, FireRecord, true);
        DrawIf(layout, FireKickRecord, true);
        DrawIf(layout, FirePressedRecord, fireDown);
    }
}

void PlayerHud::DrawActionButton() {
    if (!Allows(PlayerController::ContextPermission) || PadIsTheInput()) return;
    const int32_t current = controller.CurrentLayout();
    // Riding offers the dismount button without looking at the locks; the on-foot button also
    // needs unlocked, unsuspended controls and no aiming.
    if (current == PlayerController::RidingLayout) {
        GuiLevel* layout = Layout(PlayerController::RidingLayout);
        DrawIf(layout, DismountRecord, true);
        DrawIf(layout, DismountPressedRecord, KeyTouched(ActionKey));
    } else if (current == PlayerController::OnFootLayout && !controller.controlsLocked &&
               !controller.controlsSuspended && !controller.aiming) {
        GuiLevel* layout = Layout(PlayerController::OnFootLayout);
        DrawIf(layout, ActionRecord, true);
        DrawIf(layout, ActionPressedRecord, KeyTouched(ActionKey));
    }
    // Stands outside the layout branches, so the icon can show while the button itself is hidden.
    // Only the permission and pad test at the top holds it back.
    DrawFloatingIcon(controller.interactIcon, controller.interactIconPos[0],
                     controller.interactIconPos[1]);
}

void PlayerHud::DrawVirtualPad() {
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    // An unset hook leaves the stick allowed.
    const bool stickAllowed =
        !PlayerController::hooks.stickAllowed || PlayerController::hooks.stickAllowed();
    if (controller.controlsLocked || !stickAllowed || !sprite || !(controller.pad.alpha > 0.0f))
        return;
    constexpr int32_t BaseFrame = 0;
    constexpr int32_t KnobFrame = 6;
    // The pad's alpha runs from 0 to 1, so 0.5 gives 127 of 255. It fades the base and the knob
    // together.
    sprite->colour = WithAlpha(controller.pad.alpha * 255.0f);
    // The base is painted first so that the knob lies over it.
    sprite->PaintFrameF(BaseFrame, controller.pad.centre[0], controller.pad.centre[1], 0);
    sprite->PaintFrameF(KnobFrame, controller.pad.knobPos[0], controller.pad.knobPos[1], 0);
    sprite->colour = Sprite::DefaultColour;
}

// Shows one of three pictures by the stamina share: the exhausted icon at zero or less, the fresh
// icon at one or more, and a partly filled bar with its cap in between.
void PlayerHud::DrawRidingHud(float staminaRatio) {
    GuiLevel* layout = Layout(PlayerController::RidingLayout);
    if (!layout) return;
    layout->DrawRecord(StaminaFrameRecord, 0, 0);
    layout->DrawRecord(StaminaFrameRecord2, 0, 0);
    const float offset = controller.staminaBarOffset;
    const auto showIcon = [&](int16_t animation) {
        // The frame goes back to 0 only when the animation changes; doing it on each draw would
        // hold the icon at its first frame.
        if (layout->GetWord(HorseIconRecord, GuiLevel::AnimWord) != animation) {
            layout->SetWord(HorseIconRecord, GuiLevel::AnimWord, animation);
            layout->SetWord(HorseIconRecord, GuiLevel::FrameWord, 0);
        }
        layout->DrawRecord(HorseIconRecord, offset, 0);
    };
    // Written as a negated comparison so that a share that is not a number also counts as empty.
    if (!(staminaRatio > 0.0f)) {
        showIcon(ExhaustedAnimation);
        return;
    }
    if (staminaRatio >= 1.0f) {
        showIcon(FreshAnimation);
        return;
    }
    const float areaX = layout->GetX(StaminaAreaRecord) + offset;
    const float areaW = layout->GetWord(StaminaAreaRecord, GuiLevel::WidthWord) * HalfScale;
    const float areaH = layout->GetWord(StaminaAreaRecord, GuiLevel::HeightWord) * HalfScale;
    const float areaY = layout->GetWord(StaminaAreaRecord, GuiLevel::YWord) * HalfScale;
    // With an area 100 wide, a share of 0.5 and a factor of 1, the fill is 45. Shares below 0.05
    // make it negative, and the test below then skips the fill record.
    const float fill = areaW * staminaRatio * controller.staminaBarFactor - StaminaFillInset;
    if (fill > 0.0f) {
        // The fill record is drawn in full and the clip cuts it to length. The clip has to be
        // cleared at once, or it would cut everything drawn later.
        SetClipRectXYWH(static_cast<int32_t>(areaX), static_cast<int32_t>(areaY),
                        static_cast<int32_t>(fill), static_cast<int32_t>(areaH));
        layout->DrawRecord(StaminaFillRecord, offset, 0);
        ClearClipRect();
    }
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    if (!sprite) return;
    // The bar's cap at the fill's end, kept inside the whole bar.
    SetClipRectXYWH(static_cast<int32_t>(areaX), static_cast<int32_t>(areaY),
                    static_cast<int32_t>(areaW), static_cast<int32_t>(areaH));
    // The maximum stops the cap from sliding further left when the fill is negative, so near zero
    // it rests at the bar's start.
    sprite->PaintFrameF(StaminaCapFrame,
                        layout->GetX(StaminaFillRecord) + offset - StaminaFillInset +
                            std::max(0.0f, fill),
                        layout->GetWord(StaminaFillRecord, GuiLevel::YWord) * HalfScale, 0);
    ClearClipRect();
}

// Draws the weapon's button and the crosshair. The result is true only when a scope lens was
// painted, which tells DrawGameplayHud to draw nothing more.
bool PlayerHud::DrawWeaponButton() {
    const int32_t current = controller.CurrentLayout();
    // The turret layout is left out because DrawGameplayHud paints the weapon records for it
    // itself.
    GuiLevel* layout = current == PlayerController::TurretLayout ? nullptr : Layout(current);
    if (!layout) return false;
    const bool riding = current == PlayerController::RidingLayout;
    const int32_t frameRecord = riding ? RidingWeaponFrameRecord : WeaponFrameRecord;
    const int32_t iconRecord = riding ? RidingWeaponIconRecord : WeaponIconRecord;
    const auto* actor = dynamic_cast<const Actor*>(controller.GetControlledPlayer());
    const WeaponInstance* weapon = actor ? actor->GetCurrent() : nullptr;
    const WeaponDef* definition = weapon ? weapon->definition : nullptr;
    // True with the weapon in hand; a holstered one gets neither button nor crosshair, though the
    // lens below does not depend on it.
    const bool drawn = actor && !actor->IsHolstered();
    const bool aimingNow = controller.IsAiming();
    // Takes the crosshair's sprite from the frame record, so the record is read for its bank index
    // and its position goes unused.
    const auto drawCrosshair = [&] {
        int32_t index = 0, frame = 0, x = 0, y = 0;
        layout->GetSpriteInfo(frameRecord, &index, &frame, &x, &y);
        SpriteBank* bank = SpriteBank::GetInstance();
        Sprite* sprite = bank ? bank->GetSprite(index + 1) : nullptr;
        if (!sprite) return;
        // The crosshair eases toward a locked target, so it is the controller's point, whose
        // units are two screen pixels; sprites paint in units of GetSpriteUnitScale pixels.
        const float toPaint = ControllerUnitPixels / GetSpriteUnitScale();
        sprite->colour = controller.crosshairColour;
        // The point is converted from the controller's units: with a sprite unit scale of 2 it is
        // used as it is, with 4 it is halved.
        sprite->PaintFrameF(CrosshairFrame, controller.screenCentre[0] * toPaint,
                            controller.screenCentre[1] * toPaint, 0);
        // The tint has to come off again, because the bank's sprite is shared with other HUD
        // parts.
        sprite->colour = Sprite::DefaultColour;
    };
    // On foot without aiming, or with no weapon definition, the plain frame is all there is to
    // draw. The crosshair joins it unless the player is aiming.
    if (!definition || (!riding && !aimingNow)) {
        if (!drawn) return false;
        layout->DrawRecordEx(frameRecord, 0, 0, controller.buttonColour, controller.buttonScale);
        if (!aimingNow) drawCrosshair();
        return false;
    }
    layout->SetWord(iconRecord, GuiLevel::FrameWord,
                    static_cast<int16_t>(definition->aimUi + FirstWeaponIconFrame));
    // The icon record serves twice: the lens frame replaces the weapon icon frame written just
    // above. With aimLens 1 that is frame 134.
    if (aimingNow && definition->aimLens > 0) {
        // The scope's lens covers the view in place of the HUD.
        layout->SetWord(iconRecord, GuiLevel::FrameWord,
                        static_cast<int16_t>(definition->aimLens + FirstScopeFrame));
        layout->DrawRecord(iconRecord, 0, 0);
        return true;
    }
    if (!drawn) return false;
    // Riding shows its frame record and on foot shows the icon record, both with the controller's
    // current button tint and scale.
    layout->DrawRecordEx(riding ? frameRecord : iconRecord, 0, 0, controller.buttonColour,
                         controller.buttonScale);
    drawCrosshair();
    return false;
}

void PlayerHud::DrawAimButton() {
    if (!controller.GetControlledPlayer() || controller.controlsSuspended ||
        !controller.CanUseWeapon() || PadIsTheInput())
        return;
    // A hardware aim key lights the button as well as a touch does.
    const bool aimDown = KeyDown(PlayerController::AimKey);
    const int32_t current = controller.CurrentLayout();
    if (current == PlayerController::RidingLayout) {
        GuiLevel* layout = Layout(PlayerController::RidingLayout);
        DrawIf(layout, RidingAimRecord, true);
        DrawIf(layout, RidingAimPressedRecord, aimDown);
    } else if (current == PlayerController::OnFootLayout) {
        GuiLevel* layout = Layout(PlayerController::OnFootLayout);
        DrawIf(layout, AimRecord, true);
        DrawIf(layout, AimPressedRecord, aimDown);
    }
}

namespace {

// The record painted with that frame and no animation, as a button's idle face.
void DrawRecordFrame(GuiLevel* layout, int32_t record, int16_t frame) {
    // The record's words outlive the draw, so both are saved first and put back after it;
    // otherwise the record would stay still once its badge becomes active.
    const int16_t shown = layout->GetWord(record, GuiLevel::FrameWord);
    const int16_t animation = layout->GetWord(record, GuiLevel::AnimWord);
    layout->SetWord(record, GuiLevel::FrameWord, frame);
    layout->SetWord(record, GuiLevel::AnimWord, -1);
    layout->DrawRecord(record, 0, 0);
    layout->SetWord(record, GuiLevel::FrameWord, shown);
    layout->SetWord(record, GuiLevel::AnimWord, animation);
}

// Both timers have to run out: a finished countdown with 300 ms of blinking left still counts as
// active.
bool BadgeIdle(const PlayerController::TabBadge& badge) {
    return badge.countdownMs <= 0 && badge.blinkMs <= 0;
}

// The text centred in the record's box in the record's font and that font colour.
void DrawCentredText(GuiLevel* layout, int32_t record, const char* text, int32_t colour) {
    TextRenderer* renderer = TextRenderer::GetInstance();
    // A layout without the record has no place for the text.
    if (!renderer || !text || record >= layout->GetRecordCount()) return;
    // The alignment is written before the anchor is asked for and stays in the record afterwards,
    // unlike the words DrawRecordFrame puts back.
    layout->SetWord(record, GuiLevel::HAlignWord, CentreAlignment);
    layout->SetWord(record, GuiLevel::VAlignWord, CentreAlignment);
    int32_t x = 0, y = 0, anchor = 0;
    layout->GetTextAnchor(record, &x, &y, &anchor);
    // The record stores a font mode, not a font number, so it has to be mapped before a font is
    // fetched.
    const int32_t fontIndex = GuiTextBox::FontOfMode(layout->GetWord(record, GuiLevel::FontWord));
    Font* font = renderer->GetFont(fontIndex);
    const int32_t previous = font ? font->GetColor() : Font::NoColour;
    if (font) font->SetColor(colour);
    renderer->DrawString(text, x, y, anchor, fontIndex, 0, 0, 1);
    // Fonts are shared by all text, so leaving the colour set would tint the next string drawn
    // with this one.
    if (font) font->SetColor(previous);
}

// The inventory is the top menu on a page past its first, and the in-game menu is closed.
bool InventorySubPageShown() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus || menus->GetTopMenuId() != InventoryMenu::Id) return false;
    const InventoryMenu* inventory = menus->Find<InventoryMenu>();
    const auto& hooks = PlayerController::buttonHooks;
    // An unset hook counts as a closed in-game menu.
    const bool inGameMenu = hooks.inGameMenuOpen && hooks.inGameMenuOpen();
    return inventory && inventory->GetTab() != InventoryMenu::BagTab && !inGameMenu;
}

// Whether the weapon selector has anything to show: a weapon other than the player's default,
// or another owned weapon to cycle to.
bool HasWeaponChoice(const Player& player) {
    const WeaponInstance* current = player.GetCurrent();
    const PlayerDef* definition = player.GetPlayerDef();
    const WeaponDef* held = current ? current->definition : nullptr;
    // A missing player definition also answers true, as does holding nothing while a default
    // weapon is defined.
    if (!definition || held != definition->defaultWeapon) return true;
    for (int32_t i = 0; i < player.GetSlotCount(); ++i) {
        // The cast is there only to reach GetSlot from a const player; the slot is read and not
        // changed.
        const WeaponInstance* slot = const_cast<Player&>(player).GetSlot(i);
        // A slot with the same definition as the held weapon is no choice, since cycling to it
        // would change nothing.
        if (slot && slot->owned && slot->definition && slot->definition != held) return true;
    }
    return false;
}

} // namespace

void PlayerHud::DrawHeart() {
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    if (!layout || !sprite) return;
    // GetX already gives painted units, while the raw y word still has to be halved.
    const float x = layout->GetX(HeartRecord);
    const float y = layout->GetWord(HeartRecord, GuiLevel::YWord) * HalfScale;
    const auto* player = dynamic_cast<const Player*>(controller.GetControlledPlayer());
    if (!player || !player->IsRegenerating()) {
        sprite->PaintFrameF(HeartFrame, x, y, 0);
        return;
    }
    // While health comes back, the heart fills from below with the point being regained.
    SpriteRect bounds;
    // The bounds are unscaled frame units, so each use below multiplies them by the sprite's
    // scale.
    sprite->ComputeFrameBounds(&bounds, HeartFrame);
    const float sx = sprite->scale[0], sy = sprite->scale[1];
    const float height = float(bounds.bottom - bounds.top) * sy;
    // The fraction of the current health point sets the fill: health 3.25 with a heart 40 high
    // fills 10, so the clip starts 30 below the heart's top. A whole number gives an empty clip
    // and paints nothing.
    const float filled = (player->health - std::floor(player->health)) * height;
    const float top = y + float(bounds.top) * sy + height - filled;
    // The position truncates while width and height round up, so a fractional size does not lose
    // its last column or row.
    SetClipRectXYWH(int32_t(x + float(bounds.left) * sx), int32_t(top),
                    int32_t(std::ceil(float(bounds.right - bounds.left) * sx)),
                    int32_t(std::ceil(filled)));
    sprite->PaintFrameF(HeartFrame, x, y, 0);
    ClearClipRect();
}

void PlayerHud::DrawCounters() {
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    const TextTable* texts = TextTable::GetInstance();
    if (!layout || !texts) return;
    if (const Inventory* inventory = Inventory::GetInstance()) {
        DrawCentredText(layout, CoinsRecord,
                        texts->FormatNumberLocal(float(inventory->GetCoins()), false), CoinsColour);
        DrawCentredText(layout, CashRecord,
                        texts->FormatNumberLocal(float(inventory->GetCash()), false), CashColour);
    }
    const auto* player = dynamic_cast<const Player*>(controller.GetControlledPlayer());
    TextRenderer* renderer = TextRenderer::GetInstance();
    // A player of another type or a layout without the record ends here, with the coins and cash
    // already written.
    if (!player || !renderer || LevelRecord >= layout->GetRecordCount()) return;
    char level[16];
    // Levels count from zero inside the game, so level 0 reads as 1.
    std::snprintf(level, sizeof level, "%d", player->level + 1);
    renderer->DrawString(
        level, int32_t(layout->GetX(LevelRecord)) + LevelTextOffset,
        int32_t(layout->GetWord(LevelRecord, GuiLevel::YWord) * HalfScale) + LevelTextOffset,
        TextAnchor::HCenter | TextAnchor::VCenter, AnimatedGauge::LabelFont, 0, 0, 0);
}

// Fades and moves the text by one progress value from 0 to 1. The controller owns the timers; this
// method only reads them.
void PlayerHud::DrawCoinChange() {
    const int32_t leftMs = controller.coinChangeDisplayMs;
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (controller.coinChangeValue == 0 || leftMs <= 0 || !layout || !renderer ||
        CoinsRecord >= layout->GetRecordCount())
        return;
    Font* font = renderer->GetFont(AnimatedGauge::LabelFont);
    if (!font) return;
    const bool gain = controller.coinChangeValue > 0;
    // The share of its way gone, 0 to 1: a spend's way starts when its hold is over.
    const int32_t startMs = gain ? 0 : PlayerController::CoinChangeHoldMs;
    const int32_t elapsedMs = PlayerController::CoinChangeShownMs - leftMs;
    const float progress =
        !gain && controller.coinChangeSecondMs > 0
            ? 0.0f
            : std::clamp(float(elapsedMs - startMs) /
                             float(PlayerController::CoinChangeShownMs - startMs),
                         0.0f, 1.0f);
    int32_t x = 0, y = 0, anchor = 0;
    layout->GetTextAnchor(CoinsRecord, &x, &y, &anchor);
    char text[24];
    // A negative number brings its own minus sign, so only a gain needs one added.
    std::snprintf(text, sizeof text, gain ? "+%d" : "%d", controller.coinChangeValue);
    // At a progress of 0.5 the text has moved 8 units and its alpha is 127. A gain subtracts the
    // distance and goes up, a spend adds it and goes down.
    const int32_t travel = int32_t(progress * CoinChangeTravel);
    const int32_t colour = font->GetColor();
    const int32_t alpha = font->GetAlpha();
    font->SetColor(CoinsColour);
    font->SetAlpha(int32_t((1.0f - progress) * OpaqueTextAlpha));
    renderer->DrawString(text, x, y + CoinChangeGap + (gain ? -travel : travel),
                         TextAnchor::HCenter | TextAnchor::VCenter, AnimatedGauge::LabelFont, 0, 0,
                         0);
    // Both the alpha and the colour go back, since a shared font left half faded would fade every
    // later text drawn with it.
    font->SetAlpha(alpha);
    font->SetColor(colour);
}

void PlayerHud::DrawExperienceGain() {
    const int32_t shownMs = controller.xpGainDisplayMs;
    const int32_t elapsedMs = controller.xpGainElapsedMs;
    TextRenderer* renderer = TextRenderer::GetInstance();
    Font* font = renderer ? renderer->GetFont(AnimatedGauge::LabelFont) : nullptr;
    // A display time of zero or less is refused here, which also keeps the division below from
    // dividing by zero.
    if (controller.xpGainValue <= 0 || shownMs <= 0 || elapsedMs >= shownMs || !font) return;
    // After 250 of 1000 ms the progress is 0.25, so the text has risen 4 units and its alpha is
    // 191.
    const float progress = float(elapsedMs) / float(shownMs);
    // The text's place follows the gauge: a bar at x 100 with width 200 ends at 150 in text units,
    // and the gap puts the text at 156.
    const AnimatedGauge& bar = controller.experienceGauge;
    char text[24];
    std::snprintf(text, sizeof text, "+%d XP", controller.xpGainValue);
    const int32_t colour = font->GetColor();
    const int32_t alpha = font->GetAlpha();
    font->SetColor(XpGainColour);
    font->SetAlpha(int32_t((1.0f - progress) * OpaqueTextAlpha));
    // The bar's place and size are layout units, twice the text's.
    renderer->DrawString(text, int32_t(float(bar.x + bar.width) * HalfScale) + XpGainGap,
                         int32_t((float(bar.y) + float(bar.height) * HalfScale) * HalfScale) -
                             int32_t(progress * XpGainRise),
                         TextAnchor::VCenter, AnimatedGauge::LabelFont, 0, 0, 0);
    font->SetAlpha(alpha);
    font->SetColor(colour);
}

// The order of calls is the order of painting, so backgrounds come first and pressed marks follow
// their faces. With showWeapon false the weapon selector and its pressed mark are left out, which
// suits a caller that wants the panel alone.
void PlayerHud::DrawHud(bool showWeapon) {
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    if (!layout) return;
    layout->DrawRecord(PanelRecord, 0, 0);
    controller.healthGauge.Draw(0, 0);
    controller.experienceGauge.Draw(0, 0);
    // The heart's record is painted first and DrawHeart then works over it, so during regeneration
    // the partly clipped heart lies on the record's picture.
    layout->DrawRecord(HeartRecord, 0, 0);
    DrawHeart();
    // An idle badge shows a fixed frame, an active one the record with its own frame and
    // animation. Badge 0 belongs to the first tab button and badge 1 to the level button further
    // down.
    if (BadgeIdle(controller.tabBadges[0]))
        DrawRecordFrame(layout, TabOneRecord, TabOneIdleFrame);
    else
        layout->DrawRecord(TabOneRecord, 0, 0);
    layout->DrawRecord(PanelExtraRecord, 0, 0);
    DrawCounters();
    DrawCoinChange();
    DrawExperienceGain();
    if (Minimap* minimap = Minimap::GetInstance()) minimap->Draw();
    const auto* player = dynamic_cast<const Player*>(controller.GetControlledPlayer());
    // The selector appears only for a real Player with something to switch to.
    if (showWeapon && player && HasWeaponChoice(*player)) {
        layout->DrawRecord(WeaponSelectorRecord, 0, 0);
        controller.GetWeaponSelector().Draw();
    }
    // Read once so that the bag's face and its pressed mark come from the same pair of records.
    const bool subPage = InventorySubPageShown();
    layout->DrawRecord(subPage ? BagSubPageRecord : BagRecord, 0, 0);
    DrawIf(layout, subPage ? BagSubPagePressedRecord : BagPressedRecord, KeyTouched(BagKey));
    if (BadgeIdle(controller.tabBadges[1]))
        DrawRecordFrame(layout, LevelRecord, LevelIdleFrame);
    else
        layout->DrawRecord(LevelRecord, 0, 0);
    for (const PressedZone& zone : MenuZones) DrawIf(layout, zone.record, KeyTouched(zone.key));
    if (showWeapon) DrawIf(layout, WeaponSelectorZone.record, KeyTouched(WeaponSelectorZone.key));
    if (!controller.promotionsOff) {
        layout->DrawRecord(PromotionRecord, 0, 0);
        DrawIf(layout, PromotionPressedRecord, KeyTouched(PromotionKey));
    }
}

void PlayerHud::DrawShownTimer() {
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    // A timer that is set but not running shows neither its time nor its caption.
    if (!layout || !controller.shownTimer || !controller.shownTimer->IsRunning()) return;
    const std::string text = FormatShownTimer(controller.shownTimer->GetRemainingMs());
    layout->DrawTextInBox(text.c_str(), CountdownRecord, nullptr);
    const TextTable* texts = TextTable::GetInstance();
    // The caption is optional: the sentinel leaves the time standing alone.
    if (texts && controller.shownTimer->captionTextId != TriggerTimer::NoCaption)
        layout->DrawTextInBox(texts->GetText(controller.shownTimer->captionTextId), CaptionRecord,
                              nullptr);
}

// Places one arrow by rewriting a shared layout record, turning its sprite and drawing it. Nothing
// is drawn when PlaceEdgeArrow returns false for the point.
void PlayerHud::DrawOffscreenArrow(float x, float y, bool behind, bool busy) {
    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    SpriteBank* bank = SpriteBank::GetInstance();
    Renderer* renderer = GetSpriteRenderer();
    if (!layout || !bank || !renderer || !renderer->GetViewport()) return;
    const Rect& viewport = *renderer->GetViewport();
    EdgeArrow arrow;
    if (!PlaceEdgeArrow(x, y, behind, static_cast<float>(viewport.Width()),
                        static_cast<float>(viewport.Height()), &arrow))
        return;
    int32_t index = 0, frame = 0, ax = 0, ay = 0;
    layout->GetSpriteInfo(ArrowBankRecord, &index, &frame, &ax, &ay);
    // The sprite to turn is found through one record and drawn through another, so ArrowBankRecord
    // and ArrowRecord have to name the same sprite for the rotation to show.
    GlesSprite* sprite = bank->GetSprite(index + 1);
    if (!sprite) return;
    // The record's position words are layout units, twice the painted ones.
    layout->SetWord(ArrowRecord, GuiLevel::XWord, static_cast<int16_t>(arrow.x * 2.0f));
    // The record is rewritten for each arrow, so no earlier place has to be kept. An arrow at y
    // 150 is stored as 300.
    layout->SetWord(ArrowRecord, GuiLevel::YWord, static_cast<int16_t>(arrow.y * 2.0f));
    layout->SetWord(ArrowRecord, GuiLevel::FrameWord,
                    static_cast<int16_t>(busy ? BusyArrowFrame : ArrowFrame));
    sprite->SetRotation(0.0f, 0.0f, arrow.angle);
    layout->DrawRecord(ArrowRecord, 0, 0);
    // Without this, later paints of the same bank sprite would come out turned.
    sprite->SetRotation(0.0f, 0.0f, 0.0f);
}

// Works from the minimap's icon list instead of searching the world, so an objective without a
// minimap icon gets no arrow.
void PlayerHud::DrawOffscreenArrows() {
    const Minimap* minimap = Minimap::GetInstance();
    const LevelDef* level = CurrentLevelDef::Get();
    const CameraManager* cameras = CameraManager::GetInstance();
    const CameraNode* camera = cameras ? cameras->GetCameraNode() : nullptr;
    if (!minimap || !level || !camera) return;
    // The level's minimap range also limits the arrows; an icon at exactly this distance is
    // already left out.
    const float range = level->GetMiniMapMaxArea();
    for (int32_t i = 0; i < minimap->iconCount; ++i) {
        const MinimapIconEntry& icon = minimap->icons[size_t(i)];
        // The hostile frame is the one that marks a character to go after.
        if (icon.iconFrame != Minimap::HostileFrame || !icon.owner || !(icon.distance < range))
            continue;
        const auto* actor = dynamic_cast<const Actor*>(icon.owner);
        const Vec3* position = icon.owner->GetPosition();
        // An Actor gives its node position, another owner its plain position, and an owner without
        // one falls back to the origin.
        const Vec3 target = actor ? actor->GetNodePosition() : position ? *position : Vec3{};
        ScreenPoint point;
        // The point is handed on even when the target is behind the camera; the flag tells
        // PlaceEdgeArrow which case it has.
        const bool inFront = camera->WorldToScreen(target, point);
        const bool busy =
            actor && actor->currentState && actor->currentState->Has(ActorStateDef::Attack);
        DrawOffscreenArrow(point.x, point.y, !inFront, busy);
    }
}

void PlayerHud::DrawBoostButton() {
    if (!Allows(PlayerController::BoostPermission) || PadIsTheInput()) return;
    const auto* actor = dynamic_cast<const Actor*>(controller.GetControlledPlayer());
    // Without an Actor or a state the gallop test below is skipped and the button is shown.
    const ActorStateDef* state = actor ? actor->currentState : nullptr;
    // The gallop's own actions hold the boost.
    if (state && state->stateType == ActorStateDef::Drive && state->action >= FirstGallopAction &&
        state->action <= LastGallopAction)
        return;
    // Uses the riding layout's records directly, because DrawGameplayHud calls this only while
    // that layout is current.
    GuiLevel* layout = Layout(PlayerController::RidingLayout);
    DrawIf(layout, BoostRecord, true);
    DrawIf(layout, BoostPressedRecord, KeyTouched(BoostKey));
}

void PlayerHud::DrawZoomSlider() {
    const auto* actor = dynamic_cast<const Actor*>(controller.GetControlledPlayer());
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    // Equal field of view limits mean a weapon without zoom, and would also make the knob's
    // formula divide by zero.
    if (!controller.IsAiming() || !weapon || weapon->maxFov == weapon->minFov || !sprite) return;
    // The first two rectangle values are the x borders, so this is the middle of the track; the
    // last two are the y borders.
    const float x = float(controller.zoomSliderRect[0] + controller.zoomSliderRect[1]) * HalfScale;
    const float y0 = float(controller.zoomSliderRect[2]), y1 = float(controller.zoomSliderRect[3]);
    // The narrowest view puts the knob at y1 and the widest at y0. With limits 20 and 60, zoom 40
    // and a track from 100 to 200, it is 200 - 0.5 * 100 = 150.
    const float knob =
        y1 + (weapon->minFov - controller.zoom) / (weapon->maxFov - weapon->minFov) * (y1 - y0);
    // Sets the scale itself instead of relying on what the last user of the shared sprite left.
    sprite->SetScale(HalfScale, HalfScale, HalfScale);
    sprite->PaintFrameF(SliderFrame, x, (y0 + y1) * HalfScale, 0);
    sprite->PaintFrameF(SliderKnobFrame, x, knob, 0);
    if (KeyDown(PlayerController::AimKey)) sprite->PaintFrameF(SliderHeldFrame, x, knob, 0);
}

// Paints the gameplay HUD from back to front. A scope lens or a manned turret ends it early;
// otherwise the layout's own records come first, then the panel, pop-ups, arrows and race texts
// over them.
void PlayerHud::DrawGameplayHud() {
    DrawDamageIndicators();
    const bool racing =
        PlayerController::hooks.raceRunning && PlayerController::hooks.raceRunning();
    // A race takes away the fire, action and aim buttons; the riding parts and the panel below do
    // not depend on it.
    if (!racing) {
        DrawFireButton();
        DrawActionButton();
        if (!controller.controlsLocked) DrawAimButton();
    }
    const int32_t current = controller.CurrentLayout();
    if (current == PlayerController::RidingLayout) {
        DrawRidingHud(controller.RidingStaminaShare());
        const auto* rider = dynamic_cast<const Actor*>(controller.GetControlledPlayer());
        // Each step allows for null, so a rider without a known vehicle ends up with type 0, which
        // keeps the boost button.
        const auto* vehicle = rider ? dynamic_cast<const Actor*>(rider->ridden) : nullptr;
        const auto* definition =
            vehicle ? dynamic_cast<const VehicleDef*>(vehicle->definition) : nullptr;
        const int32_t type = definition ? definition->vehicleType : 0;
        if (type != DirectedVehicleType && type != FlyerVehicleType) DrawBoostButton();
    }
    // True means the lens now fills the view, so everything after this would be painted over it.
    if (DrawWeaponButton()) return;
    if (current == PlayerController::TurretLayout) {
        // Manning a turret: only its weapon button and the layout.
        GuiLevel* layout = Layout(PlayerController::OnFootLayout);
        if (layout) {
            layout->DrawRecordEx(WeaponIconRecord, 0, 0, controller.buttonColour,
                                 controller.buttonScale);
            layout->DrawRecordEx(WeaponFrameRecord, 0, 0, controller.buttonColour,
                                 controller.buttonScale);
        }
        if (GuiLevel* own = Layout(PlayerController::TurretLayout)) own->Draw();
        return;
    }
    // The layout's own records go down before DrawHud, so the panel and its pressed marks end up
    // above them.
    if (GuiLevel* own = Layout(current)) own->Draw();
    DrawZoomSlider();
    const auto* actor = dynamic_cast<const Actor*>(controller.GetControlledPlayer());
    const bool inCover = actor && actor->GetMoveMode() == Actor::ModeCover;
    const bool stickHidden =
        PlayerController::hooks.tutorialHidesStick && PlayerController::hooks.tutorialHidesStick();
    // Aiming from cover hides the stick, while aiming or cover alone does not. DrawVirtualPad adds
    // its own checks for locked controls and a faded pad.
    if (!controller.controlsSuspended && !(controller.aiming && inCover) && !stickHidden)
        DrawVirtualPad();

    GuiLevel* layout = Layout(PlayerController::OnFootLayout);
    if (!layout) return;
    // The bag button's face is in the player's language.
    const TextTable* texts = TextTable::GetInstance();
    const int32_t language = texts ? texts->GetLanguage() : 0;
    // Has to be written before DrawHud, which draws this record. The word stays set, so a later
    // DrawHud from elsewhere shows the same language.
    layout->SetWord(BagRecord, GuiLevel::FrameWord,
                    static_cast<int16_t>(BagFirstLanguageFrame + language));
    DrawHud(true);
    layout->DrawRecord(PauseRecord, 0, 0);
    DrawIf(layout, PausePressedRecord, KeyTouched(PauseKey));
    // The horse call is offered on foot only, with the controls not suspended.
    if (controller.horseCallAllowed && current == PlayerController::OnFootLayout &&
        !controller.controlsSuspended) {
        layout->DrawRecord(HorseCallRecord, 0, 0);
        DrawIf(layout, HorseCallPressedRecord, KeyTouched(HorseCallKey));
    }
    DrawTargetGauge();
    if (Inventory* inventory = Inventory::GetInstance()) inventory->DrawPopup();
    DrawQuestCounter();
    if (HudNotificationQueue* banner = HudNotificationQueue::GetInstance()) banner->Draw();
    DrawShownTimer();
    DrawIf(layout, MapPressedRecord, KeyTouched(MapKey));
    DrawOffscreenArrows();
    const MapRoutes* routes = MapRoutes::GetInstance();
    if (const RaceDef* race = routes ? routes->race : nullptr) {
        // The countdown goes first: while it is above zero the names and the count are shown, and
        // the ranking waits until it has run out and the race is running.
        if (race->countdownMs > 0) {
            race->DrawRacerNames();
            race->DrawCountdown();
        } else if (race->isRunning) {
            race->DrawRanking();
        }
    }
}

// Draws the gauge for its target, and a threat icon only when that same target is also the locked
// Npc.
void PlayerHud::DrawTargetGauge() {
    AnimatedGauge& targetGauge = controller.targetGauge;
    if (!controller.gaugeTarget || !targetGauge.visible) return;
    targetGauge.Draw(0, 0);
    const auto* npc = dynamic_cast<const Npc*>(controller.lockTarget);
    const auto* player = dynamic_cast<const Player*>(controller.GetControlledPlayer());
    if (!npc || npc != controller.gaugeTarget || !player) return;
    const auto* definition = dynamic_cast<const NPCDef*>(npc->GetDefinition());
    // Without a definition group 0 is used; a group outside the player's table counts as no damage
    // instead of reading past its end.
    const int32_t group = definition ? definition->weaponExtraDamageGroup : 0;
    const float damageToTarget =
        group >= 0 && group < int32_t(std::size(player->weaponDamageEstimate))
            ? player->weaponDamageEstimate[group]
            : 0.0f;
    // Compares two pairs: the target's maximum health with the player's estimated damage to it,
    // and the player's maximum health with the target's weapon damage.
    const int32_t frame =
        ThreatIconFrame(npc->maxHealth, damageToTarget, player->maxHealth, npc->weaponDamage);
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(1) : nullptr;
    // The gauge is already painted at this point, so a missing icon or sprite leaves out just the
    // threat mark.
    if (frame == NoThreatIcon || !sprite) return;
    sprite->PaintFrameF(frame, float(targetGauge.x), float(targetGauge.y), 0);
}
