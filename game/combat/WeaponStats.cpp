// The figures the shop and the inventory screens show for a weapon definition at an upgrade
// level, and the upgrade arithmetic of a weapon slot.
#include "game/characters/PlayerController.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"

namespace {

constexpr float Percent = 0.01f;
constexpr float MsPerSecond = 1000.0f;
// A requirement code packs two numbers: the kind times this count, plus the level index.
constexpr int CodesPerKind = WeaponDef::UpgradeLevels;

// Levels count from 1 and table indexes from 0, so level 0 arrives here as index -1 and is
// refused.
bool InTable(int kind, int levelIndex) {
    return kind >= 0 && kind < WeaponDef::UpgradeKinds && levelIndex >= 0 &&
           levelIndex < WeaponDef::UpgradeLevels;
}

// The Kinetic amount as one hit shows it, scaled by the two factors; 0 without a damage.
float DisplayedKinetic(const Damage* damage) {
    return damage ? damage->Kinetic * damage->hitFactor * damage->attackerFactor : 0.0f;
}

// Events per second of a period shortened by an upgrade percent; 0 for a period of 0 or less
// (there is no finite rate).
float PerSecond(float periodMs, int32_t upgradePercent, int level) {
    // A period of 500 ms with 20 percent becomes 400 ms, or 2.5 per second. A cut of 100 percent
    // or more leaves no positive period and gives 0.
    if (level >= 1) periodMs -= float(upgradePercent) * Percent * periodMs;
    return periodMs > 0.0f ? MsPerSecond / periodMs : 0.0f;
}

} // namespace

// The 0 outside the table lets callers pass level - 1 without a test of their own, even at level
// 0.
int32_t WeaponDef::GetUpgradeValue(int kind, int levelIndex) const {
    return InTable(kind, levelIndex) ? upgradeValue[kind][levelIndex] : 0;
}

int32_t WeaponDef::GetUpgradePrice(int kind, int levelIndex) const {
    return InTable(kind, levelIndex) ? upgradePrice[kind][levelIndex] : 0;
}

int32_t WeaponDef::GetUpgradeCashPrice(int kind, int levelIndex) const {
    return InTable(kind, levelIndex) ? upgradeCashPrice[kind][levelIndex] : 0;
}

// Splash damage counts once, not per bullet: 8 bullets of 10 and a splash of 5 give 85, and a 20
// percent upgrade makes that 102. A laser has a base of 0.
float WeaponDef::GetDamagePerShot(int level) const {
    float base = 0.0f;
    if (IsMeleeType(weaponType)) {
        base = DisplayedKinetic(damage.get());
    } else if (weaponType != LaserType && primaryProjectile) {
        base = DisplayedKinetic(primaryProjectile->damage.get()) * float(primaryBulletNumber) +
               DisplayedKinetic(primaryProjectile->splashDamage.get());
    }
    return ApplyDamageUpgrade(level, base);
}

float WeaponDef::GetRange() const {
    return IsFirearm() && primaryProjectile ? primaryProjectile->travelDistance : 0.0f;
}

// A laser passes a period of 0, which PerSecond turns into a rate of 0.
float WeaponDef::GetFireRate(int level) const {
    const float period = weaponType == LaserType ? 0.0f : float(primaryFirePeriodMs);
    return PerSecond(period, GetUpgradeValue(UpgradeRate, level - 1), level);
}

float WeaponDef::GetReloadSpeed(int level) const {
    const float period = weaponType == LaserType ? 0.0f : float(reloadTimeMs);
    return PerSecond(period, GetUpgradeValue(UpgradeReload, level - 1), level);
}

float WeaponDef::GetClipSize(int level) const {
    if (weaponType == LaserType) return 0.0f;
    return float(ApplyClipUpgrade(level, clipSize));
}

// Without a controller the outside sounds are chosen. The result refers to a member, so it is
// valid only as long as the definition.
const PooledString& WeaponDef::GetShotSoundLabel(bool secondary) const {
    const PlayerController* controller = PlayerController::GetInstance();
    const bool outside = !controller || controller->outsideCamera != 0;
    if (secondary) return outside ? secondaryShotSoundOutside : secondaryShotSoundInside;
    return outside ? primaryShotSoundOutside : primaryShotSoundInside;
}

float WeaponDef::ApplyDamageUpgrade(int level, float amount) const {
    if (level < 1) return amount;
    return amount + amount * float(GetUpgradeValue(UpgradeDamage, level - 1)) * Percent;
}

// Whole milliseconds, with the cut rounded toward zero: 333 ms at 10 percent loses 33 and gives
// 300, while GetFireRate works with 299.7.
int32_t WeaponDef::ApplyTimeUpgrade(int kind, int level, int32_t timeMs) const {
    if (level < 1 || (kind != UpgradeRate && kind != UpgradeReload)) return timeMs;
    // In 64 bits: a large time times a percent does not overflow.
    const int64_t cut = int64_t(timeMs) * GetUpgradeValue(kind, level - 1) / 100;
    return int32_t(int64_t(timeMs) - cut);
}

// The clip table holds the new size itself, not a percent. A level beyond the table gives 0, not
// the default size.
int32_t WeaponDef::ApplyClipUpgrade(int level, int32_t defaultSize) const {
    return level < 1 ? defaultSize : GetUpgradeValue(UpgradeClip, level - 1);
}

bool WeaponDef::AreUpgradeRequirementsMet(int kind, int levelIndex,
                                          const int32_t (&levels)[UpgradeKinds]) const {
    if (!InTable(kind, levelIndex)) return false;
    // With n levels per kind, code 2n + 1 names kind 2 and index 1, and is met once levels[2] is
    // at least 2. A code past the last kind asks for nothing. With n above 1, a code of -1 divides
    // to kind 0 and is met by any level from 0 up.
    for (int32_t code : upgradeRequirements[kind][levelIndex]) {
        const int32_t codeKind = code / CodesPerKind;
        if (codeKind >= UpgradeKinds) continue;
        const int32_t owned = codeKind >= 0 ? levels[codeKind] : 0;
        if (!(code - CodesPerKind * codeKind < owned)) return false;
    }
    return true;
}
