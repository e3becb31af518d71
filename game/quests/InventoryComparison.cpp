// The shop's comparison bars: the extremes of the weapon and horse figures over every
// registered item of the kind, owned or not.
#include "game/quests/Inventory.h"

#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/ItemDef.h"

#include <algorithm>

namespace {

// Start values for the minima. A real figure above them would be ignored, and they come back
// unchanged when no item counts.
constexpr float NoWeaponRange = 9999.0f;
constexpr float NoHorseFigure = 99999.0f;
// The bought upgrade levels a weapon figure is shown at, the base level 0 first.
constexpr int TopUpgradeLevel = WeaponDef::UpgradeLevels;

// Walks the entries of one type and keeps the largest or smallest figure, beginning at start. The
// callback writes its value and returns false to leave an item out; for ranges of 30 and 12, a
// minimum search from 9999 gives 30, then 12.
template <typename Figure>
float Extreme(const std::vector<Inventory::Entry>& entries, int32_t itemType, float start,
              bool largest, Figure figure) {
    float best = start;
    for (const Inventory::Entry& entry : entries) {
        if (!entry.item || entry.item->itemType != itemType) continue;
        float value = 0.0f;
        if (!figure(*entry.item, value)) continue;
        best = largest ? std::max(best, value) : std::min(best, value);
    }
    return best;
}

// The largest of a levelled weapon figure over the upgrade levels.
template <typename Getter>
float WeaponMaximum(const std::vector<Inventory::Entry>& entries, Getter get) {
    return Extreme(entries, ItemDef::TypeWeapon, 0.0f, true,
                   [&](const ItemDef& item, float& value) {
                       if (!item.weapon) return false;
                       value = get(*item.weapon, 0);
                       // Includes the top level. Each level is compared, so the result holds even
                       // where an upgrade lowers the figure.
                       for (int level = 1; level <= TopUpgradeLevel; ++level)
                           value = std::max(value, get(*item.weapon, level));
                       return true;
                   });
}

template <typename Getter>
float HorseExtreme(const std::vector<Inventory::Entry>& entries, bool largest, Getter get) {
    // A minimum has to start high, as 0 would beat every positive figure.
    return Extreme(entries, ItemDef::TypeHorse, largest ? 0.0f : NoHorseFigure, largest,
                   [&](const ItemDef& item, float& value) {
                       // The skip matters for the minima: a horse without a vehicle would
                       // otherwise enter them as 0.
                       if (!item.vehicle) return false;
                       value = get(*item.vehicle);
                       return true;
                   });
}

float HorseSpeed(const VehicleDef& def) {
    // maxSpeedNoBoost acts as a factor on maxSpeed: 20 and 0.6 give 12.
    return def.maxSpeed * def.maxSpeedNoBoost;
}
float HorseTopSpeed(const VehicleDef& def) {
    return def.maxSpeed;
}
float HorseStamina(const VehicleDef& def) {
    return float(def.staminaTime);
}
// A delay that is not above 0 restores at once: the fastest the millisecond clock tells.
float HorseRecovery(const VehicleDef& def) {
    // The reciprocal turns a short delay into a high figure: 500 ms gives 0.002, 2000 ms gives
    // 0.0005, and none exceeds 1.
    return 1.0f / float(std::max(def.staminaRestoreDelay, 1));
}

} // namespace

float Inventory::GetMaxWeaponDamage() const {
    return WeaponMaximum(entries, [](const WeaponDef& w, int l) { return w.GetDamagePerShot(l); });
}
float Inventory::GetMaxWeaponRange() const {
    // GetRange takes no level, so the level loop only repeats the same figure here.
    return WeaponMaximum(entries, [](const WeaponDef& w, int) { return w.GetRange(); });
}
float Inventory::GetMaxWeaponFireRate() const {
    return WeaponMaximum(entries, [](const WeaponDef& w, int l) { return w.GetFireRate(l); });
}
float Inventory::GetMaxWeaponReloadSpeed() const {
    return WeaponMaximum(entries, [](const WeaponDef& w, int l) { return w.GetReloadSpeed(l); });
}
float Inventory::GetMaxWeaponClipSize() const {
    return WeaponMaximum(entries, [](const WeaponDef& w, int l) { return w.GetClipSize(l); });
}
float Inventory::GetMinWeaponRange() const {
    // Only ranges above 0 count: melee weapons have none.
    return Extreme(entries, ItemDef::TypeWeapon, NoWeaponRange, false,
                   [](const ItemDef& item, float& value) {
                       if (!item.weapon) return false;
                       value = item.weapon->GetRange();
                       // Returning false keeps a 0 from becoming the minimum; if no weapon has a
                       // range, 9999 is the answer.
                       return value > 0.0f;
                   });
}

// Shares its helpers with the extremes, so a horse's bar and its limits follow the same formula.
// The values must stay in the field order of HorseStats.
Inventory::HorseStats Inventory::GetHorseStats(const VehicleDef& def) {
    return {HorseSpeed(def), HorseTopSpeed(def), HorseStamina(def), HorseRecovery(def)};
}

float Inventory::GetMaxHorseSpeed() const {
    return HorseExtreme(entries, true, HorseSpeed);
}
float Inventory::GetMinHorseSpeed() const {
    return HorseExtreme(entries, false, HorseSpeed);
}
float Inventory::GetMaxHorseTopSpeed() const {
    return HorseExtreme(entries, true, HorseTopSpeed);
}
float Inventory::GetMinHorseTopSpeed() const {
    return HorseExtreme(entries, false, HorseTopSpeed);
}
float Inventory::GetMaxHorseStamina() const {
    return HorseExtreme(entries, true, HorseStamina);
}
float Inventory::GetMinHorseStamina() const {
    return HorseExtreme(entries, false, HorseStamina);
}
float Inventory::GetMaxHorseStaminaRecovery() const {
    return HorseExtreme(entries, true, HorseRecovery);
}
// The horse with the longest restore delay sets this value; without a horse that has a vehicle it
// is 99999.
float Inventory::GetMinHorseStaminaRecovery() const {
    return HorseExtreme(entries, false, HorseRecovery);
}
