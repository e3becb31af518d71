// The shop's figures of a weapon definition at each upgrade level, and the upgrade arithmetic
// and requirement codes of a slot.
#include "game/characters/PlayerController.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "tests/game/combat/DefinitionLevel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace definition_level;

namespace {

// A firearm definition whose fields a test sets, with a primary projectile of Kinetic 10.
struct Firearm {
    // The weapon points to the bullet in the same object, so a copied Firearm would still refer to
    // the bullet of the one it was copied from.
    Firearm() {
        bullet.damage = std::make_unique<Damage>();
        bullet.damage->Kinetic = 10.0f;
        bullet.travelDistance = 250.0f;
        weapon.weaponType = 1;
        weapon.primaryProjectile = &bullet;
        weapon.primaryBulletNumber = 1;
    }
    projectileDef bullet;
    WeaponDef weapon;
};

} // namespace

TEST(WeaponStatsTest, TheShotgunOfALevelShowsItsDamagePerShot) {
    // The number is the id under which the projectile is added below, and loading turns it into
    // the weapon's projectile pointer.
    Keys weapon = FirearmKeys(200);
    weapon.Int("primaryBulletNumber", 6).Int("DamageUpgradeLevel1", 10);
    DefinitionLevel level;
    level.Add(WeaponType, 100, "Shotgun", weapon);
    level.Add(ProjectileType, 200, "Pellet", ProjectileKeys(10.0));
    World world;
    ASSERT_TRUE(level.LoadInto(world));
    const WeaponDef* shotgun = Find<WeaponDef>(world, 100);
    ASSERT_NE(shotgun, nullptr);
    // Six pellets of 10 make 60, and the 10 percent of level 1 adds 6.
    EXPECT_FLOAT_EQ(shotgun->GetDamagePerShot(0), 60.0f);
    EXPECT_FLOAT_EQ(shotgun->GetDamagePerShot(1), 66.0f);
    EXPECT_FLOAT_EQ(shotgun->GetRange(), 100.0f);
}

TEST(WeaponStatsTest, DamagePerShotByWeaponType) {
    Firearm f;
    f.weapon.primaryBulletNumber = 6;
    // A splash damage counts once, whatever the bullet number.
    f.bullet.splashDamage = std::make_unique<Damage>();
    f.bullet.splashDamage->Kinetic = 5.0f;
    f.bullet.splashDamage->Piercing = 100.0f;
    // 6 times 10 for the direct hits plus 5 for the splash. The splash's Piercing of 100 adds
    // nothing.
    EXPECT_FLOAT_EQ(f.weapon.GetDamagePerShot(0), 65.0f);
    // Only Kinetic counts, times the two factors.
    f.bullet.damage->hitFactor = 0.5f;
    f.bullet.damage->attackerFactor = 2.0f;
    f.bullet.damage->Blast = 50.0f;
    // The factors 0.5 and 2 cancel out and Blast is left out, so the figure stays at 65.
    EXPECT_FLOAT_EQ(f.weapon.GetDamagePerShot(0), 65.0f);

    f.weapon.damage = std::make_unique<Damage>();
    f.weapon.damage->Kinetic = 30.0f;
    // Entry 1 belongs to level 2, which adds 50 percent.
    f.weapon.upgradeValue[WeaponDef::UpgradeDamage][1] = 50;
    struct Case {
        int32_t type;
        float level0;
        float level2;
    };
    // Types 0, 5 and 9 show the weapon's own damage, 30 and then 45. Type 7 shows its projectile's
    // 65 and then 97.5, although the weapon has a damage of its own. Type 8 shows 0 despite having
    // both.
    for (Case c : {Case{0, 30.0f, 45.0f}, Case{5, 30.0f, 45.0f}, Case{9, 30.0f, 45.0f},
                   Case{8, 0.0f, 0.0f}, Case{7, 65.0f, 97.5f}}) {
        SCOPED_TRACE(c.type);
        f.weapon.weaponType = c.type;
        EXPECT_FLOAT_EQ(f.weapon.GetDamagePerShot(0), c.level0);
        EXPECT_FLOAT_EQ(f.weapon.GetDamagePerShot(2), c.level2);
    }
}

TEST(WeaponStatsTest, RangeComesFromTheProjectileOfAFirearmOnly) {
    Firearm f;
    struct Case {
        int32_t type;
        float range;
    };
    // The projectile stays attached for every type, so a range of 0 comes from the type and not
    // from a missing projectile.
    for (Case c : {Case{1, 250.0f}, Case{11, 250.0f}, Case{0, 0.0f}, Case{5, 0.0f}, Case{8, 0.0f},
                   Case{9, 0.0f}}) {
        SCOPED_TRACE(c.type);
        f.weapon.weaponType = c.type;
        EXPECT_FLOAT_EQ(f.weapon.GetRange(), c.range);
    }
}

TEST(WeaponStatsTest, AFirearmWithoutItsProjectileShowsNoRangeAndNoDamage) {
    Firearm f;
    f.weapon.primaryProjectile = nullptr;
    // With an upgrade in the table, level 1 also goes through the percentage and must still give
    // 0.
    f.weapon.upgradeValue[WeaponDef::UpgradeDamage][0] = 10;
    EXPECT_FLOAT_EQ(f.weapon.GetRange(), 0.0f);
    EXPECT_FLOAT_EQ(f.weapon.GetDamagePerShot(1), 0.0f);
    // A projectile without a direct damage counts 0 for it.
    f.weapon.primaryProjectile = &f.bullet;
    // This bullet has no splash damage either, so nothing is left to add.
    f.bullet.damage.reset();
    EXPECT_FLOAT_EQ(f.weapon.GetDamagePerShot(0), 0.0f);
}

TEST(WeaponStatsTest, RatesClipAndTheirUpgrades) {
    Firearm f;
    f.weapon.primaryFirePeriodMs = 500;
    f.weapon.upgradeValue[WeaponDef::UpgradeRate][0] = 20;
    f.weapon.reloadTimeMs = 2000;
    f.weapon.upgradeValue[WeaponDef::UpgradeReload][1] = 50;
    f.weapon.clipSize = 6;
    f.weapon.upgradeValue[WeaponDef::UpgradeClip][0] = 8;
    // Rates are per second: 1000 / 500 is 2. Level 1 shortens the period by 20 percent to 400,
    // which gives 2.5.
    EXPECT_FLOAT_EQ(f.weapon.GetFireRate(0), 2.0f);
    EXPECT_FLOAT_EQ(f.weapon.GetFireRate(1), 2.5f);
    EXPECT_FLOAT_EQ(f.weapon.GetReloadSpeed(0), 0.5f);
    // Level 2 halves the reload time from 2000 to 1000 milliseconds, so the speed doubles to 1.
    EXPECT_FLOAT_EQ(f.weapon.GetReloadSpeed(2), 1.0f);
    EXPECT_FLOAT_EQ(f.weapon.GetClipSize(0), 6.0f);
    // The clip entry is the new size itself and not a percentage: 8 replaces 6.
    EXPECT_FLOAT_EQ(f.weapon.GetClipSize(1), 8.0f);

    // The laser has no period and no clip: every figure is 0, never a division by zero.
    f.weapon.weaponType = 8;
    EXPECT_FLOAT_EQ(f.weapon.GetFireRate(0), 0.0f);
    EXPECT_FLOAT_EQ(f.weapon.GetReloadSpeed(1), 0.0f);
    EXPECT_FLOAT_EQ(f.weapon.GetClipSize(1), 0.0f);
    // Nor a period of 0, or one that an upgrade of 100 percent or more takes to 0 or below.
    f.weapon.weaponType = 1;
    f.weapon.primaryFirePeriodMs = 0;
    EXPECT_FLOAT_EQ(f.weapon.GetFireRate(0), 0.0f);
    f.weapon.primaryFirePeriodMs = 500;
    f.weapon.upgradeValue[WeaponDef::UpgradeRate][0] = 100;
    // A cut of 100 percent takes the period from 500 to 0, and 150 percent below takes it to -250.
    // Both must be caught before the division, or the rate would be infinite or negative.
    EXPECT_FLOAT_EQ(f.weapon.GetFireRate(1), 0.0f);
    f.weapon.upgradeValue[WeaponDef::UpgradeRate][0] = 150;
    EXPECT_FLOAT_EQ(f.weapon.GetFireRate(1), 0.0f);
}

TEST(WeaponStatsTest, SlotUpgradeArithmetic) {
    WeaponDef weapon;
    weapon.upgradeValue[WeaponDef::UpgradeDamage][1] = 30;
    weapon.upgradeValue[WeaponDef::UpgradeRate][0] = 33;
    weapon.upgradeValue[WeaponDef::UpgradeReload][0] = 15;
    weapon.upgradeValue[WeaponDef::UpgradeClip][1] = 12;
    EXPECT_FLOAT_EQ(weapon.ApplyDamageUpgrade(2, 50.0f), 65.0f);
    EXPECT_FLOAT_EQ(weapon.ApplyDamageUpgrade(0, 50.0f), 50.0f);
    struct Case {
        int kind;
        int level;
        int32_t timeMs;
        int32_t result;
    };
    // 33 percent of 500 is 165, leaving 335. 15 percent of 70 is 10.5, cut to 10, leaving 60. The
    // last case has a clip entry of 12 at its level, so an unchanged 500 shows that the kind is
    // checked and not just the level.
    for (Case c :
         {Case{WeaponDef::UpgradeRate, 1, 500, 335}, Case{WeaponDef::UpgradeReload, 1, 70, 60},
          Case{WeaponDef::UpgradeRate, 0, 500, 500},
          // A clip or damage kind leaves a time alone.
          Case{WeaponDef::UpgradeClip, 2, 500, 500}}) {
        SCOPED_TRACE(c.timeMs);
        EXPECT_EQ(weapon.ApplyTimeUpgrade(c.kind, c.level, c.timeMs), c.result);
    }
    EXPECT_EQ(weapon.ApplyClipUpgrade(0, 6), 6);
    EXPECT_EQ(weapon.ApplyClipUpgrade(2, 6), 12);
}

TEST(WeaponStatsTest, RequirementCodes) {
    WeaponDef weapon;
    // A reference into the table, so each assignment below replaces the requirements that the
    // weapon itself reads.
    auto& row = weapon.upgradeRequirements[WeaponDef::UpgradeDamage][1];
    struct Case {
        int32_t code;
        int32_t levels[WeaponDef::UpgradeKinds];
        bool met;
    };
    // Levels are listed by kind, and a code is five times the kind plus the level to exceed. Code
    // 7 wants the second kind above 2, so 2 fails and 3 passes, whatever the first kind has. Code
    // 19 wants the fourth above 4, which only level 5 meets. Codes 20 and 25 name no kind and
    // never block.
    for (Case c :
         {Case{0, {0, 0, 0, 0}, false}, Case{0, {1, 0, 0, 0}, true}, Case{7, {5, 2, 0, 0}, false},
          Case{7, {0, 3, 0, 0}, true}, Case{19, {5, 5, 5, 4}, false}, Case{19, {0, 0, 0, 5}, true},
          Case{20, {0, 0, 0, 0}, true}, Case{25, {0, 0, 0, 0}, true}}) {
        SCOPED_TRACE(c.code);
        row = {c.code};
        EXPECT_EQ(weapon.AreUpgradeRequirementsMet(WeaponDef::UpgradeDamage, 1, c.levels), c.met);
    }
    const int32_t none[WeaponDef::UpgradeKinds] = {};
    // A row without codes asks for nothing and is met with all levels at 0.
    row = {};
    EXPECT_TRUE(weapon.AreUpgradeRequirementsMet(WeaponDef::UpgradeDamage, 1, none));
    // Every code must hold; a row past the table is never purchasable.
    row = {25, 0};
    // Code 25 is skipped, but code 0 still wants the damage level above 0, so one open code
    // refuses the row.
    EXPECT_FALSE(weapon.AreUpgradeRequirementsMet(WeaponDef::UpgradeDamage, 1, none));
    EXPECT_FALSE(weapon.AreUpgradeRequirementsMet(WeaponDef::UpgradeDamage, 5, none));
}

TEST(WeaponStatsTest, TheShotSoundFollowsTheCamera) {
    WeaponDef weapon;
    weapon.primaryShotSoundInside = "p_in";
    weapon.primaryShotSoundOutside = "p_out";
    weapon.secondaryShotSoundInside = "s_in";
    weapon.secondaryShotSoundOutside = "s_out";
    // The controller is not passed on: the weapon finds it by itself, so it has to exist before
    // the labels are asked for. As constructed, it counts as an outside camera.
    PlayerController controller;
    EXPECT_STREQ(weapon.GetShotSoundLabel(false).c_str(), "p_out");
    EXPECT_STREQ(weapon.GetShotSoundLabel(true).c_str(), "s_out");
    // Changes the camera only. The argument still chooses between the primary and the secondary
    // sound.
    controller.outsideCamera = 0;
    EXPECT_STREQ(weapon.GetShotSoundLabel(false).c_str(), "p_in");
    EXPECT_STREQ(weapon.GetShotSoundLabel(true).c_str(), "s_in");
}
