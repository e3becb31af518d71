// The weapons and horses tabs compare the selection with the other items on logarithmic bars;
// the weapons tab also shows the weapon's bonus against one kind of opponent.
#include "engine/core/CheckedFormat.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiElement.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/SpriteBank.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/StatBarScale.h"

namespace {

constexpr int32_t BarSpriteEntry = 2;
// Frames of the bar sprite, one for each layer of a gauge.
constexpr int32_t BarBackground = 45, BarFill = 46, BarSecondary = 47, BarExtra = 66;
// The weapon bars' records (label, anchor) and the horse bars' anchors.
constexpr int32_t WeaponBarShown[] = {14, 20, 26, 32, 38, 43};
// The bars follow the order of the statBars indices from DamageBar to ClipBar. Each label record
// is the anchor's number plus one, such as 14 for anchor 13.
constexpr int32_t WeaponBarAnchors[] = {13, 19, 25, 31, 37};
constexpr int32_t BladeHidden[] = {20, 26, 32, 38};
constexpr int32_t HorseBarShown[] = {50, 54, 58, 62};
// Counted from HorseSpeedBar, so the first anchor belongs to that bar and not to statBars[0].
constexpr int32_t HorseBarAnchors[] = {49, 53, 57, 61};
constexpr int32_t BonusText = 43, BonusTextHolder = 44, BonusBadge = 45;
constexpr int32_t BonusBadgeFirstKinds = 72, BonusBadgeThirdKind = 73;
constexpr int32_t BonusFormatText = 736, BonusSuffixText = 684;

void Show(const Menu& menu, int32_t record, bool on) {
    if (GuiElement* element = menu.GetElement(record)) element->SetVisible(on);
}

Sprite* BarSprite() {
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(BarSpriteEntry) : nullptr;
}

void InitBar(const Menu& menu, AnimatedGauge& bar, int32_t anchor, bool layers) {
    int32_t x = 0, y = 0;
    // The anchor's place: a layout sprite has no rectangle of its own, only its point.
    if (const GuiElement* element = menu.GetElement(anchor)) {
        // The position is doubled before it is cut to an integer, which keeps half units: an x of
        // 120.5 becomes 241, while cutting first would give 240.
        x = static_cast<int32_t>(2 * element->GetX());
        y = static_cast<int32_t>(2 * element->GetY());
    }
    // A frame of -1 leaves that layer out. Bars without layers have a background and a fill.
    bar.Init(BarSprite(), BarBackground, BarFill, -1, layers ? BarSecondary : -1,
             layers ? BarExtra : -1, x, y);
}

void Set(AnimatedGauge& bar, stat_bar_scale::Bar scaled) {
    bar.SetValue(scaled.value, scaled.maxValue);
}

} // namespace

// Runs after ResetPage has hidden the labels, so it shows those of the current tab and puts the
// gauges at their anchors. Values come later, from the selection.
void InventoryMenu::SetupStatBars() {
    if (tab == 4) {
        for (int32_t record : WeaponBarShown) Show(*this, record, true);
        // The range bar gets no extra layers. Range is also the one value that SetWeaponBars reads
        // without an upgrade level.
        for (int32_t i = DamageBar; i <= ClipBar; ++i)
            InitBar(*this, statBars[i], WeaponBarAnchors[i], i != RangeBar);
    } else if (tab == 2) {
        for (int32_t record : HorseBarShown) Show(*this, record, true);
        for (int32_t i = HorseSpeedBar; i <= HorseRecoveryBar; ++i)
            InitBar(*this, statBars[i], HorseBarAnchors[i - HorseSpeedBar], false);
    }
}

// Fills the bars with the weapon's values at the upgrade levels of the given slot, scaled against
// the inventory's extremes. Without a slot each level counts as 0, which gives the weapon's basic
// values.
void InventoryMenu::SetWeaponBars(const WeaponDef& def, const WeaponInstance* slot) {
    namespace bars = stat_bar_scale;
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    auto level = [slot](int32_t kind) { return slot ? slot->GetUpgradeLevel(kind) : 0; };
    Set(statBars[DamageBar], bars::Damage(def.GetDamagePerShot(level(WeaponDef::UpgradeDamage)),
                                          inventory->GetMaxWeaponDamage()));
    const bool blade = def.weaponType == WeaponDef::BladeType;
    for (int32_t record : BladeHidden) Show(*this, record, !blade);
    // Visibility is set in both directions, so a gun selected after a blade gets its four bars
    // back.
    for (int32_t i = RangeBar; i <= ClipBar; ++i) statBars[i].visible = !blade;
    // A blade is compared by damage alone. The hidden bars keep their old values until the next
    // gun is selected.
    if (blade) return;
    Set(statBars[RangeBar], bars::Range(def.GetRange(), inventory->GetMinWeaponRange(),
                                        inventory->GetMaxWeaponRange()));
    Set(statBars[RateBar], bars::PlusOne(def.GetFireRate(level(WeaponDef::UpgradeRate)),
                                         inventory->GetMaxWeaponFireRate()));
    Set(statBars[ReloadBar], bars::PlusOne(def.GetReloadSpeed(level(WeaponDef::UpgradeReload)),
                                           inventory->GetMaxWeaponReloadSpeed()));
    Set(statBars[ClipBar], bars::PlusOne(def.GetClipSize(level(WeaponDef::UpgradeClip)),
                                         inventory->GetMaxWeaponClipSize()));
}

// Each value is scaled between the lowest and highest one the inventory reports for that stat, so
// the bars rank a horse against the others.
void InventoryMenu::SetHorseBars(const VehicleDef& vehicle) {
    namespace bars = stat_bar_scale;
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    const Inventory::HorseStats stats = Inventory::GetHorseStats(vehicle);
    Set(statBars[HorseSpeedBar], bars::HorseSpeed(stats.speed, inventory->GetMinHorseSpeed(),
                                                  inventory->GetMaxHorseSpeed()));
    Set(statBars[HorseTopSpeedBar],
        bars::HorseSpeed(stats.topSpeed, inventory->GetMinHorseTopSpeed(),
                         inventory->GetMaxHorseTopSpeed()));
    Set(statBars[HorseStaminaBar],
        bars::HorseStamina(stats.stamina, inventory->GetMinHorseStamina(),
                           inventory->GetMaxHorseStamina()));
    Set(statBars[HorseRecoveryBar],
        bars::HorseRecovery(stats.recovery, inventory->GetMinHorseStaminaRecovery(),
                            inventory->GetMaxHorseStaminaRecovery()));
}

// Renews the bars and the bonus badge from the item and slot that UpdateItemSelection stored. It
// starts from an empty badge each time and can be called repeatedly.
void InventoryMenu::UpdateWeaponTab() {
    if (selection < 0 || !statItem || !statItem->weapon) return;
    const WeaponDef& def = *statItem->weapon;
    SetWeaponBars(def, shownSlot);

    // The bonus badge: the first opponent kind the weapon does extra damage against. The text's
    // holder is emptied too, or every update would add one more text box.
    for (int32_t record : {BonusText, BonusTextHolder})
        if (GuiElement* holder = GetElement(record)) holder->ClearRuntimeChildren();
    // Hidden first, so that a weapon without a bonus does not keep the badge of the one before.
    Show(*this, BonusBadge, false);
    bonusText.clear();
    int32_t first = -1;
    for (int32_t i = 0; i < 3; ++i) {
        // The entries are factors, and 1 means no extra damage. The first one above 1 wins even if
        // a later one is larger: with 1, 1.5 and 2 the badge shows the second kind.
        if (def.extraDamage[i] > 1) {
            first = i;
            break;
        }
    }
    if (first < 0) return;
    if (auto* badge = dynamic_cast<GuiSprite*>(GetElement(BonusBadge))) {
        // The first two kinds share one frame, and the third has its own.
        badge->ShowFrameSized(first < 2 ? BonusBadgeFirstKinds : BonusBadgeThirdKind);
        badge->SetVisible(true);
    }
    // A factor of 1.25 becomes 125 and then 25 percent.
    const int32_t percent = static_cast<int32_t>(def.extraDamage[first] * 100) - 100;
    // If the text cannot be formatted, no text box is added, but the badge itself stays visible.
    if (!CheckedFormat(bonusText, Text(BonusFormatText), "ds", percent, Text(BonusSuffixText)))
        return;
    if (GuiPage* page = GetPage())
        page->AddTextBox(BonusTextHolder, bonusText.c_str(), 0, 0, 0, 0, true, -1, false, false,
                         false);
}

// Needs an item with a vehicle. For other selections the bars keep their last values.
void InventoryMenu::UpdateHorseTab() {
    if (selection < 0 || !statItem || !statItem->vehicle) return;
    SetHorseBars(*statItem->vehicle);
}

void InventoryMenu::DrawWeaponBars() {
    // All five bars are drawn in turn. For a blade, SetWeaponBars has cleared the visible flag of
    // four of them.
    for (int32_t i = DamageBar; i <= ClipBar; ++i) statBars[i].Draw(0, 0);
}

void InventoryMenu::DrawHorseBars() {
    for (int32_t i = HorseSpeedBar; i <= HorseRecoveryBar; ++i) statBars[i].Draw(0, 0);
}
