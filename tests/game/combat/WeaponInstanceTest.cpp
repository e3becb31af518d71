/*
 * Checks the upgrade levels that a weapon slot keeps and how they read the tables of its
 * definition. No character or model is needed: a slot with a definition pointer is enough. Level n
 * reads entry n - 1 of its kind's row, and level 0 leaves the value unchanged. The last test also
 * creates an achievement manager, which the slots find without being given it, and counts the
 * weapons that are complete.
 */
#include "game/combat/WeaponInstance.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/AchievementManager.h"

#include <gtest/gtest.h>

namespace {

using Kind = WeaponInstance::UpgradeKind;

TEST(WeaponInstanceTest, UpgradesApplyTheirTableValues) {
    WeaponDef d;
    d.upgradeValue[Kind::DamageUpgrade][1] = 30;
    d.upgradeValue[Kind::RateUpgrade][0] = 33;
    d.upgradeValue[Kind::RateUpgrade][1] = 15;
    d.upgradeValue[Kind::ReloadUpgrade][4] = 50;
    d.upgradeValue[Kind::ClipUpgrade][1] = 12;
    WeaponInstance s;
    s.definition = &d;
    // All levels are still 0, so the filled tables have no effect yet.
    EXPECT_EQ(s.ApplyDamageUpgrade(50.0f), 50.0f);
    EXPECT_EQ(s.ApplyRateUpgrade(500), 500);
    EXPECT_EQ(s.GetUpgradedClipSize(6), 6);
    s.damageLevel = 2;
    // Level 2 reads entry 1: 50 plus 30 percent is 65.
    EXPECT_FLOAT_EQ(s.ApplyDamageUpgrade(50.0f), 65.0f);
    s.rateLevel = 1;
    // 33 percent of 500 is 165, which leaves 335.
    EXPECT_EQ(s.ApplyRateUpgrade(500), 335);
    s.rateLevel = 2;
    // The cut is truncated before it is subtracted: 10.5 becomes 10 and 70 becomes 60. Rounding
    // the result instead would give 59 or 60 depending on the method.
    EXPECT_EQ(s.ApplyRateUpgrade(70), 60) << "10.5 truncated";
    EXPECT_EQ(s.ApplyRateUpgrade(-70), -60) << "toward zero";
    s.reloadLevel = 5;
    EXPECT_EQ(s.ApplyReloadUpgrade(1000), 500);
    s.clipLevel = 2;
    EXPECT_EQ(s.GetUpgradedClipSize(6), 12);
    EXPECT_EQ(s.GetUpgradedClipSize(40), 12) << "the upgrade replaces the size";
    // Levels beyond the table (a damaged save set them) read no value past it.
    s.damageLevel = 9;
    s.rateLevel = -3;
    // A level outside the table counts as no upgrade here; it is not limited to the highest one.
    EXPECT_EQ(s.ApplyDamageUpgrade(50.0f), 50.0f);
    EXPECT_EQ(s.ApplyRateUpgrade(500), 500);
}

TEST(WeaponInstanceTest, LevelsByKind) {
    WeaponDef d;
    WeaponInstance s;
    s.definition = &d;
    for (int32_t kind = 0; kind < 4; ++kind) s.SetUpgradeLevel(kind, kind + 1);
    EXPECT_EQ(s.damageLevel, 1);
    EXPECT_EQ(s.rateLevel, 2);
    EXPECT_EQ(s.reloadLevel, 3);
    EXPECT_EQ(s.clipLevel, 4);
    for (int32_t kind = 0; kind < 4; ++kind) EXPECT_EQ(s.GetUpgradeLevel(kind), kind + 1);
    // A kind outside 0 to 3 is ignored when set and reads as 0. The sum 1 + 2 + 3 + 4 = 10 shows
    // that no other field, the spare level included, took the value.
    s.SetUpgradeLevel(4, 3);
    s.SetUpgradeLevel(-1, 3);
    EXPECT_EQ(s.GetUpgradeLevel(4), 0);
    EXPECT_EQ(s.damageLevel + s.rateLevel + s.reloadLevel + s.clipLevel + s.spareLevel, 10);
    s.SetUpgradeLevel(Kind::ClipUpgrade, 12);
    EXPECT_EQ(s.clipLevel, WeaponInstance::MaxLevel);
}

TEST(WeaponInstanceTest, RequirementsNameALevelOfAKind) {
    WeaponDef d;
    // A code is five times the kind plus a level that must be exceeded: 7 is kind 1 above level 2.
    // Codes from 20 on would name a fifth kind and are skipped.
    d.upgradeRequirements[Kind::ClipUpgrade][0] = {7};     // fire rate above level 2
    d.upgradeRequirements[Kind::ClipUpgrade][1] = {20, 0}; // 20 is ignored; damage above 0
    d.upgradeRequirements[Kind::ClipUpgrade][2] = {25};    // ignored
    WeaponInstance s;
    s.definition = &d;
    // Rate 2 does not exceed 2, so row 0 opens at rate 3. Row 3 is empty and therefore met, while
    // row 5 lies past the table and is refused even at full levels.
    struct Case {
        int32_t rate, damage, row;
        bool met;
    } cases[] = {
        {2, 0, 0, false}, {3, 0, 0, true}, {5, 0, 0, true}, {0, 0, 1, false},
        {0, 1, 1, true},  {0, 0, 2, true}, {0, 0, 3, true}, {5, 5, 5, false},
    };
    for (const Case& k : cases) {
        s.rateLevel = k.rate;
        s.damageLevel = k.damage;
        EXPECT_EQ(s.AreUpgradeRequirementsMet(Kind::ClipUpgrade, k.row), k.met)
            << k.rate << " " << k.damage << " " << k.row;
    }
    EXPECT_FALSE(s.AreUpgradeRequirementsMet(Kind::DamageUpgrade, 5));
}

TEST(WeaponInstanceTest, TheFifthCompleteWeaponUnlocksItsAchievementOnce) {
    AchievementManager achievements;
    WeaponDef blade;
    blade.weaponType = 9;
    WeaponDef gun;
    std::vector<WeaponInstance> slots(6);
    // A blade is complete with its damage at 5; buying its other kinds later counts nothing.
    slots[0].definition = &blade;
    slots[0].SetUpgradeLevel(Kind::DamageUpgrade, 5);
    EXPECT_EQ(achievements.GetCompleteWeaponCount(), 1);
    // The blade was complete already, so neither another kind nor the same level set again may
    // count it twice.
    slots[0].SetUpgradeLevel(Kind::RateUpgrade, 5);
    slots[0].SetUpgradeLevel(Kind::DamageUpgrade, 5);
    EXPECT_EQ(achievements.GetCompleteWeaponCount(), 1);
    // A firearm needs all four.
    slots[1].definition = &gun;
    for (int32_t kind = 0; kind < 3; ++kind) slots[1].SetUpgradeLevel(kind, 5);
    EXPECT_EQ(achievements.GetCompleteWeaponCount(), 1);
    slots[1].SetUpgradeLevel(Kind::ClipUpgrade, 5);
    EXPECT_EQ(achievements.GetCompleteWeaponCount(), 2);
    for (size_t i = 2; i < 5; ++i) {
        slots[i].definition = &blade;
        // Checked before each purchase, so the unlock must come with the fifth weapon and not
        // earlier.
        EXPECT_FALSE(achievements.IsUnlocked(WeaponInstance::CompleteWeaponsAchievement));
        slots[i].SetUpgradeLevel(Kind::DamageUpgrade, 5);
    }
    EXPECT_EQ(achievements.GetCompleteWeaponCount(), 5);
    EXPECT_TRUE(achievements.IsUnlocked(WeaponInstance::CompleteWeaponsAchievement));
    slots[5].definition = &blade;
    slots[5].SetUpgradeLevel(Kind::DamageUpgrade, 5);
    // Unlock returns false for an achievement that is already unlocked.
    EXPECT_FALSE(achievements.Unlock(WeaponInstance::CompleteWeaponsAchievement)) << "once";
}

} // namespace
