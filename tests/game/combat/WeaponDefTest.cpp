// Weapon, projectile and damage definitions read from levels written at run time: the stored
// conversions, the groups each weapon type reads, the nested damages and tables, and what a
// definition that lacks keys keeps.
#include "game/combat/WeaponDef.h"
#include "fx/effects/Effect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/combat/Damage.h"
#include "game/combat/Projectile.h"
#include "game/combat/projectileDef.h"
#include "platform/AndroidLog.h"
#include "tests/game/combat/DefinitionLevel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace definition_level;

namespace {

// The ids are all different, so a pointer compared with the object found under one id cannot match
// another by accident. Id 0, used for some links below, names no object.
constexpr int32_t WeaponId = 100, ProjectileId = 200, EffectId = 300, AimModelId = 400,
                  ParticleId = 500;

// Each test gets a new fixture and so starts with an empty level and world. A test gathers keys, a
// Load helper adds them to the level and loads it into the world, and the definition is then
// looked up by id. Tests that load several times build their own level and world for each pass,
// because they use the same ids again.
class WeaponDefTest : public ::testing::Test {
protected:
    // Loads the weapon's keys, with the projectile of ProjectileId and an effect of EffectId.
    WeaponDef* LoadWeapon(const Keys& weapon, const Keys& projectile = ProjectileKeys(10.0)) {
        // Only these three objects are added here, and the load follows at once. Anything else a
        // weapon links to, such as a particle template or an aim model, must already be in the
        // level before the call.
        level.Add(WeaponType, WeaponId, "Gun", weapon);
        level.Add(ProjectileType, ProjectileId, "Bullet", projectile);
        level.Add(EffectType, EffectId, "Spark", Keys());
        // The ASSERT macros need a function that returns void, so a failed load is only recorded
        // here and the lookup still runs. That is why callers check the returned pointer for null
        // before using it.
        EXPECT_TRUE(level.LoadInto(world));
        return Find<WeaponDef>(world, WeaponId);
    }
    // Loads the projectile alone, with no weapon or effect, so a link to either would find nothing
    // in this level.
    projectileDef* LoadProjectile(const Keys& projectile) {
        level.Add(ProjectileType, ProjectileId, "Bullet", projectile);
        EXPECT_TRUE(level.LoadInto(world));
        return Find<projectileDef>(world, ProjectileId);
    }
    // Counts the captured log lines that contain the text; a line that contains it twice counts
    // once. The capture can hold lines from earlier loads, so tests that count clear it just
    // before loading.
    static size_t LinesWith(const std::string& text) {
        size_t count = 0;
        for (const AndroidLogLine& line : AndroidLogCapture())
            count += line.text.find(text) != std::string::npos;
        return count;
    }

    DefinitionLevel level;
    World world;
};

// The timer and the two states are the same in each entry. Entries are told apart by their ranges
// and by the kinetic amount of their nested damage.
Keys RangeEntry(double minRange, double maxRange, double kinetic) {
    Keys entry;
    return entry.Float("MinRange", minRange)
        .Float("MaxRange", maxRange)
        .Int("Timer", 700)
        .Embedded("Damage", DamageType, {DamageKeys(kinetic)})
        .Enums("RandStates", {{3, "Jab"}, {9, "Kick"}});
}

} // namespace

TEST_F(WeaponDefTest, AFirearmStoresItsKeysConverted) {
    Keys keys = FirearmKeys(ProjectileId);
    keys.Int("WeaponName", 12)
        .Int("WeaponIcon", 3)
        .Int("firerateType", 2)
        .Float("minFov", 60)
        .Float("maxFov", 30)
        .Int("FreeShootBulletBurstBase", 2)
        .Int("FreeShootBulletBurstRandom", 3)
        .Int("AimShootBulletBurstBase", 4)
        .Int("AimShootBulletBurstRandom", 0)
        .Float("primarySpread", 10)
        .Float("DamageInc", 25)
        .Float("ExtraDmgPgtDemon", 150)
        .Text("PrimaryModel", "revolver.bmdl")
        .Text("stopShotingSoundLabel", "gun_stop")
        .Link("ExhaustEffect", EffectId)
        .Link("Emmiter", ParticleId)
        .Text("EmmiterDummy", "Smoke_Dummy")
        .Link("ImpactEffectGravel", EffectId)
        .Int("ClipUpgradeLevel5", 12)
        .Int("DamageUpgradeLevel1", 10)
        .Int("PriceRateUpgradeLevel2", 300)
        .Int("CashReloadUpgradeLevel3", 7)
        .Enums("RequerimentsClipUpgradeLevel3", {{7, "Rate3"}, {0, "Damage1"}})
        .Int("ReloadUpgradeBaseTrackingId", 40);
    level.AddParticle(ParticleId, "GunSmoke");
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);

    // The text id is stored one lower than its key, 12 becoming 11, and the icon frame 90 higher,
    // 3 becoming 93.
    EXPECT_EQ(weapon->nameTextId, 11);
    EXPECT_EQ(weapon->iconFrame, 93);
    EXPECT_EQ(weapon->fireRateType, 2);
    // The keys come in reverse order, minFov 60 and maxFov 30, yet the smaller value ends up as
    // the minimum.
    EXPECT_FLOAT_EQ(weapon->minFov, 30.0f);
    EXPECT_FLOAT_EQ(weapon->maxFov, 60.0f);
    // A burst is stored as a range: the minimum is the base and the maximum is base plus random.
    // Free shooting gives 2 and 2 + 3 = 5; aimed shooting with random 0 gives 4 and 4.
    EXPECT_EQ(weapon->freeShootBurstMin, 2);
    EXPECT_EQ(weapon->freeShootBurstMax, 5);
    EXPECT_EQ(weapon->aimShootBurstMin, 4);
    EXPECT_EQ(weapon->aimShootBurstMax, 4);
    // Degrees become radians, 10 * pi / 180 = 0.1745, while the two damage keys after it are
    // percentages stored as fractions, 25 as 0.25 and 150 as 1.5.
    EXPECT_NEAR(weapon->primarySpread, 0.17453292f, 1e-6f);
    EXPECT_FLOAT_EQ(weapon->damageInc, 0.25f);
    EXPECT_FLOAT_EQ(weapon->extraDamage[2], 1.5f);
    EXPECT_STREQ(weapon->primaryModel.c_str(), "revolver.bmdl");
    EXPECT_STREQ(weapon->GetStopShootingSound().c_str(), "gun_stop");

    // Links resolve to the objects of the level, by kind; the emitter to a particle template.
    ASSERT_NE(weapon->emitter, nullptr);
    // Particle templates are kept in a list of their own in the world, so the emitter is checked
    // against that list and not through Find.
    EXPECT_EQ(weapon->emitter, world.particleTemplates.FindById(ParticleId));
    EXPECT_STREQ(weapon->emitterDummy.c_str(), "Smoke_Dummy");
    EXPECT_EQ(weapon->primaryProjectile, Find<projectileDef>(world, ProjectileId));
    EXPECT_EQ(weapon->exhaustEffect, Find<Effect>(world, EffectId));
    EXPECT_EQ(weapon->impactEffects[WeaponDef::Gravel], Find<Effect>(world, EffectId));
    EXPECT_EQ(weapon->impactEffects[WeaponDef::Sand], nullptr);
    // With a single material the list still has one slot, even when the link gives no material.
    // Code that reads it must expect a null entry.
    ASSERT_EQ(weapon->materials.size(), 1u);
    EXPECT_EQ(weapon->materials[0], nullptr);

    // The tables are [kind][level index]; tracking ids count up from the kind's base.
    EXPECT_EQ(weapon->GetUpgradeValue(WeaponDef::UpgradeClip, 4), 12);
    EXPECT_EQ(weapon->GetUpgradeValue(WeaponDef::UpgradeDamage, 0), 10);
    EXPECT_EQ(weapon->GetUpgradePrice(WeaponDef::UpgradeRate, 1), 300);
    EXPECT_EQ(weapon->GetUpgradeCashPrice(WeaponDef::UpgradeReload, 2), 7);
    // Only the numbers of the listed values are kept, in their listed order; the labels are
    // dropped and a 0 is kept like any other value.
    EXPECT_EQ(weapon->upgradeRequirements[WeaponDef::UpgradeClip][2], (std::vector<int32_t>{7, 0}));
    EXPECT_EQ(weapon->upgradeTrackingId[WeaponDef::UpgradeReload][0], 40);
    EXPECT_EQ(weapon->upgradeTrackingId[WeaponDef::UpgradeReload][4], 44);
    // No base is set for damage in this test. An id of 4 at index 4 therefore means a base of 0.
    EXPECT_EQ(weapon->upgradeTrackingId[WeaponDef::UpgradeDamage][4], 4);
}

TEST_F(WeaponDefTest, AMeleeWeaponReadsItsRangeTableAndNoFireRateType) {
    Keys keys = FirearmKeys(ProjectileId);
    // The firerateType key is present with the value 4, so the -1 expected below means that type 0
    // does not read it, not that the key was absent.
    keys.Int("WeaponType", 0).Int("firerateType", 4);
    keys.Embedded("AttackRangeSelector", ObjectType,
                  {RangeEntry(2.0, 5.0, 30.0), RangeEntry(0.5, 3.0, 12.0)});
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);

    EXPECT_EQ(weapon->fireRateType, -1);
    ASSERT_EQ(weapon->rangeSelectorCount, 2);
    // The bounds span all entries: the smallest minimum of 2.0 and 0.5, and the largest maximum of
    // 5.0 and 3.0. They need not come from the same entry.
    EXPECT_FLOAT_EQ(weapon->minAttackRangeOfSelectors, 0.5f);
    EXPECT_FLOAT_EQ(weapon->maxAttackRangeOfSelectors, 5.0f);
    const AttackRangeEntry& first = weapon->rangeSelectors[0];
    EXPECT_EQ(first.timer, 700);
    ASSERT_EQ(first.randStateCount, 2);
    EXPECT_EQ(first.randStates[1].value, 9);
    EXPECT_STREQ(first.randStates[1].label.c_str(), "Kick");
    // Each entry has its own nested damage, told apart here by the kinetic amounts 30 and 12.
    ASSERT_NE(first.damage, nullptr);
    EXPECT_FLOAT_EQ(first.damage->Kinetic, 30.0f);
    EXPECT_FLOAT_EQ(weapon->rangeSelectors[1].damage->Kinetic, 12.0f);
    // Body parts belong to type 5 only.
    EXPECT_EQ(weapon->attackBodyPartCount, 0);
}

TEST_F(WeaponDefTest, ARangeEntryWithoutStatesIsSkippedButStillWidensTheBounds) {
    Keys keys = FirearmKeys(ProjectileId);
    keys.Int("WeaponType", 0);
    Keys stateless;
    // This entry has the lowest minimum and the highest maximum of the three, so the bounds below
    // show whether it was counted.
    stateless.Float("MinRange", 0.2).Float("MaxRange", 9.0).Int("Timer", 100);
    keys.Embedded("AttackRangeSelector", ObjectType,
                  {RangeEntry(2.0, 5.0, 30.0), stateless, RangeEntry(0.5, 3.0, 12.0)});
    AndroidLogClearCapture();
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);
    // Skipping leaves no gap. The third listed entry moves up to index 1, as its kinetic amount of
    // 12 shows, so an index here is not the position in the level's list.
    ASSERT_EQ(weapon->rangeSelectorCount, 2);
    ASSERT_EQ(weapon->rangeSelectors.size(), 2u);
    EXPECT_EQ(weapon->rangeSelectors[0].randStateCount, 2);
    EXPECT_EQ(weapon->rangeSelectors[1].randStateCount, 2);
    EXPECT_FLOAT_EQ(weapon->rangeSelectors[1].damage->Kinetic, 12.0f);
    // The bounds are widened before the entry is dropped, so they can be wider than any stored
    // entry: 0.2 to 9.0, although the stored ones cover only 0.5 to 5.0.
    EXPECT_FLOAT_EQ(weapon->minAttackRangeOfSelectors, 0.2f);
    EXPECT_FLOAT_EQ(weapon->maxAttackRangeOfSelectors, 9.0f);
    EXPECT_EQ(LinesWith("without RandStates"), 1u);
}

TEST_F(WeaponDefTest, SelectorBoundsWithoutEntriesAndBodyPartsOfType5) {
    struct Case {
        int32_t type;
        bool bodyParts;
    };
    // Both types get the same keys, body part included, so the type alone decides whether the part
    // is read.
    for (Case c : {Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.type);
        DefinitionLevel fresh;
        World freshWorld;
        Keys keys = FirearmKeys(ProjectileId);
        keys.Int("WeaponType", c.type);
        Keys part;
        part.Text("Dummy", "Hand_R")
            .Float("CylinderLength", 1.5)
            .Float("CylinderRadius", 0.25)
            .Int("AnimixerWeaponId", 3)
            .Text("TrailDummy0", "T0")
            .Text("TrailDummy1", "T1")
            .Embedded("Damage", DamageType, {DamageKeys(8.0)});
        keys.Embedded("AttackBodyParts", ObjectType, {part});
        // The list is present but empty, which differs from a missing key.
        keys.Embedded("AttackRangeSelector", ObjectType, {});
        fresh.Add(WeaponType, WeaponId, "Fist", keys);
        ASSERT_TRUE(fresh.LoadInto(freshWorld));
        const WeaponDef* weapon = Find<WeaponDef>(freshWorld, WeaponId);
        ASSERT_NE(weapon, nullptr);
        // These are the starting values of the search for the smallest minimum and largest
        // maximum. With no entries they stay as they are, leaving the minimum above the maximum,
        // so the bounds mean something only when the entry count is above zero.
        EXPECT_FLOAT_EQ(weapon->minAttackRangeOfSelectors, 9999999.0f);
        EXPECT_FLOAT_EQ(weapon->maxAttackRangeOfSelectors, 0.0f);
        ASSERT_EQ(weapon->attackBodyPartCount, c.bodyParts ? 1 : 0);
        // For type 0 the list is empty, so reading record 0 below would go out of range.
        if (!c.bodyParts) continue;
        const AttackBodyPart& record = weapon->attackBodyParts[0];
        EXPECT_STREQ(record.dummy.c_str(), "Hand_R");
        EXPECT_EQ(record.animixerWeaponId, 3);
        EXPECT_FLOAT_EQ(record.cylinderRadius, 0.25f);
        EXPECT_STREQ(record.trailDummy1.c_str(), "T1");
        ASSERT_NE(record.damage, nullptr);
        EXPECT_FLOAT_EQ(record.damage->Kinetic, 8.0f);
    }
}

TEST_F(WeaponDefTest, TheLaserKeepsTwoIndependentCopiesOfItsDamage) {
    Keys keys = FirearmKeys(ProjectileId);
    // One Damage key feeds both members. The arguments are the kinetic amount, 40, and the
    // piercing amount, 2.
    keys.Int("WeaponType", 8).Embedded("Damage", DamageType, {DamageKeys(40.0, 2.0)});
    keys.Text("LaserModel", "beam.bmdl")
        .Link("LaserMaterials", 0)
        .Int("LaserFireTime", 900)
        .Int("LaserReloadTime", 1200)
        .Link("LaserWarningEffect", EffectId)
        .Link("LaserImpactEffect", 0)
        .Float("LaserShootSpeed", 3)
        .Float("LaserFollowSpeed", 1.5)
        .Int("AutoRotateWeapon", 1)
        .Text("LaserAttackSoundLabel", "zap")
        .Text("LaserImpactSoundLabel", "sizzle")
        .Text("LaserStopAttackSoundLabel", "none");
    WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->damage, nullptr);
    ASSERT_NE(weapon->laserDamage, nullptr);

    EXPECT_NE(weapon->damage.get(), weapon->laserDamage.get());
    EXPECT_FLOAT_EQ(weapon->laserDamage->Kinetic, 40.0f);
    EXPECT_FLOAT_EQ(weapon->laserDamage->Piercing, 2.0f);
    // Writing through one copy shows that the other is separate: if both shared one object,
    // damage->hitFactor would read 0.5 instead of its initial 1.0.
    weapon->laserDamage->hitFactor = 0.5f;
    EXPECT_FLOAT_EQ(weapon->damage->hitFactor, 1.0f);
    EXPECT_TRUE(weapon->autoRotateWeapon);
    EXPECT_EQ(weapon->laserFireTimeMs, 900);
    EXPECT_EQ(weapon->laserWarningEffect, Find<Effect>(world, EffectId));
    EXPECT_STREQ(weapon->laserImpactSound.c_str(), "sizzle");
}

TEST_F(WeaponDefTest, AnAimModelGivesItsOffsetAndIsHidden) {
    Keys keys = FirearmKeys(ProjectileId);
    keys.Link("AimModel", AimModelId);
    // The position goes in as raw text after the keys, so it brings its own leading comma. The
    // entity must be added before LoadWeapon, which loads the level.
    level.Add(ObjectType, AimModelId, "Scope", Keys(), ", \"position\": [2, 0, 1]");
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);
    const Entity* scope = world.entities.FindById(AimModelId);
    ASSERT_NE(scope, nullptr);

    EXPECT_EQ(weapon->aimModel, scope);
    EXPECT_TRUE(weapon->HasAimModel());
    EXPECT_FLOAT_EQ(weapon->aimModelOffset.x, 2.0f);
    EXPECT_FLOAT_EQ(weapon->aimModelOffset.z, 1.0f);
    // Only the hidden bit is tested, so other flags on the entity do not matter. Loading the
    // weapon changes the linked entity itself, not a copy.
    EXPECT_NE(scope->GetFlags() & Entity::FlagHidden, 0u);
}

TEST_F(WeaponDefTest, AMissingKeyKeepsItsInitialValueLogsOnceAndLoadingGoesOn) {
    Keys keys = FirearmKeys(ProjectileId);
    keys.Erase("WeaponIcon").Erase("FreeShootBulletBurstRandom").Int("ClipSize", 6);
    keys.Int("FreeShootBulletBurstBase", 2);
    AndroidLogClearCapture();
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);

    // A missing key skips its conversion too: the frame stays 0 and does not become 90. In the
    // same way the burst maximum stays 0, although the base of 2 was given, because the sum needs
    // both keys.
    EXPECT_EQ(weapon->iconFrame, 0);
    EXPECT_EQ(weapon->freeShootBurstMax, 0);
    EXPECT_EQ(weapon->clipSize, 6);
    // The quotes are part of the search text, so a longer key name that contains this one would
    // not be counted. The weapon's name appears in two lines, one for each erased key.
    EXPECT_EQ(LinesWith("\"WeaponIcon\""), 1u);
    EXPECT_EQ(LinesWith("\"Gun\""), 2u);
    // A complete definition logs nothing.
    EXPECT_EQ(LinesWith("\"Bullet\""), 0u);
}

TEST_F(WeaponDefTest, MultipleMaterialsWithoutTheirListEndTheLoad) {
    Keys keys = FirearmKeys(ProjectileId);
    keys.Int("UseMultiMaterials", 1).Erase("PrimaryMaterial").Int("WeaponIcon", 3);
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);
    // The definition still exists in the world, but what is read after the materials keeps its
    // initial value: the icon frame stays 0 although its key is 3, and the damage and projectile
    // stay null.
    EXPECT_EQ(weapon->iconFrame, 0);
    EXPECT_EQ(weapon->damage, nullptr);
    EXPECT_EQ(weapon->primaryProjectile, nullptr);

    // With the list every value is kept, null where it names no material.
    DefinitionLevel listed;
    World listedWorld;
    keys.Links("PrimaryMaterial", {0, EffectId, 77});
    // This level holds the weapon alone, so none of the three listed ids finds a material and each
    // leaves a null in its slot. The projectile link finds nothing either, and the load still
    // succeeds.
    listed.Add(WeaponType, WeaponId, "Gun", keys);
    ASSERT_TRUE(listed.LoadInto(listedWorld));
    const WeaponDef* full = Find<WeaponDef>(listedWorld, WeaponId);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->materials, (std::vector<MaterialSource*>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(full->iconFrame, 93);
}

// Type 1 takes its model from Model and type 0 from TracerModel. The none marker is matched as a
// whole name in any case and stored as empty text, so "- None -.bmdl" is an ordinary name and is
// kept.
TEST_F(WeaponDefTest, ProjectileConversionsAndTheNoneModel) {
    struct Case {
        int32_t type;
        const char* model;
        const char* tracer;
        const char* stored;
    };
    for (Case c :
         {Case{1, "- none -", "x", ""}, Case{1, "- NONE -", "x", ""},
          Case{1, "- None -.bmdl", "x", "- None -.bmdl"}, Case{0, "rocket", "- None -", ""},
          Case{0, "rocket", "tracer.bmdl", "tracer.bmdl"}}) {
        SCOPED_TRACE(c.model);
        DefinitionLevel fresh;
        World freshWorld;
        Keys keys = ProjectileKeys(10.0);
        keys.Int("ProjectileType", c.type)
            .Text("Model", c.model)
            .Text("TracerModel", c.tracer)
            .Text("Animation", "spin")
            .Int("ShootAnimLooped", 1)
            .Float("TurningSpeed", 50)
            .Float("MinHomingSpread", 90);
        fresh.Add(ProjectileType, ProjectileId, "Bullet", keys);
        ASSERT_TRUE(fresh.LoadInto(freshWorld));
        const projectileDef* projectile = Find<projectileDef>(freshWorld, ProjectileId);
        ASSERT_NE(projectile, nullptr);
        EXPECT_STREQ(projectile->model.c_str(), c.stored);
        // A tracer ignores the flying model's keys.
        EXPECT_STREQ(projectile->animation.c_str(), c.type == 0 ? "" : "spin");
        EXPECT_EQ(projectile->shootAnimLooped, c.type != 0);
        // Turning speed is a percentage, 50 stored as 0.5, and the homing spread an angle in
        // degrees, 90 stored as pi / 2. Both are read for either type.
        EXPECT_FLOAT_EQ(projectile->turningSpeed, 0.5f);
        EXPECT_NEAR(projectile->minHomingSpread, 1.5707963f, 1e-6f);
    }
}

TEST_F(WeaponDefTest, SplashIsReadOnlyWhenItsFlagIsSet) {
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash);
        DefinitionLevel fresh;
        World freshWorld;
        Keys keys = ProjectileKeys(10.0);
        // The splash keys are present in both passes, so the zero radii and the null damage of the
        // first pass come from the flag alone.
        keys.Int("Splash", splash)
            .Float("SplashRadius", 4)
            .Float("SplashPushRadius", 2)
            .Float("MinDamagePgtToBlast", 0.3)
            .Embedded("SplashDamage", DamageType, {DamageKeys(5.0)});
        fresh.Add(ProjectileType, ProjectileId, "Shell", keys);
        ASSERT_TRUE(fresh.LoadInto(freshWorld));
        const projectileDef* projectile = Find<projectileDef>(freshWorld, ProjectileId);
        ASSERT_NE(projectile, nullptr);
        EXPECT_FLOAT_EQ(projectile->splashRadius, splash ? 4.0f : 0.0f);
        EXPECT_FLOAT_EQ(projectile->splashPushRadius, splash ? 2.0f : 0.0f);
        EXPECT_EQ(projectile->splashDamage != nullptr, splash);
        if (splash) {
            EXPECT_FLOAT_EQ(projectile->splashDamage->Kinetic, 5.0f);
            // The blast has a damage object of its own, so changing it leaves the direct hit's
            // damage alone.
            EXPECT_NE(projectile->splashDamage.get(), projectile->damage.get());
        }
    }
}

TEST_F(WeaponDefTest, AStickyProjectileReadsItsModelAndMaterial) {
    Keys keys = ProjectileKeys(10.0);
    keys.Int("sticky", 1).Text("StickyModel", "arrow_stuck.bmdl").Link("StickyMaterials", 0);
    const projectileDef* projectile = LoadProjectile(keys);
    ASSERT_NE(projectile, nullptr);
    EXPECT_STREQ(projectile->stickyModel.c_str(), "arrow_stuck.bmdl");
    ASSERT_EQ(projectile->stickyMaterials.size(), 1u);

    // The check goes from the damage to its source projectile and on to that projectile's
    // definition, so the test links them by hand. A damage without a source projectile is not
    // sticky.
    Projectile arrow;
    arrow.definition = projectile;
    Damage hit;
    EXPECT_FALSE(IsStickyProjectileDamage(hit));
    hit.sourceProjectile = &arrow;
    EXPECT_TRUE(IsStickyProjectileDamage(hit));
}

TEST_F(WeaponDefTest, MultipleProjectileMaterialsWithoutTheirListKeepTheInitialSounds) {
    Keys keys = ProjectileKeys(10.0);
    keys.Int("UseMultiMaterials", 1).Erase("Materials").Text("TravelSoundLabel", "whoosh");
    keys.Int("Splash", 1).Float("SplashRadius", 4);
    const projectileDef* projectile = LoadProjectile(keys);
    ASSERT_NE(projectile, nullptr);
    // The load ends before the sounds and the splash group, so "whoosh" and the radius of 4 are
    // never stored. The sounds keep "none", the name that IsNotNoneName treats as no sound.
    EXPECT_STREQ(projectile->travelSound.c_str(), "none");
    EXPECT_STREQ(projectile->detonationSound.c_str(), "none");
    EXPECT_FLOAT_EQ(projectile->splashRadius, 0.0f);
    // A projectile's damage is read before its materials, so it survives the early end; a weapon's
    // damage does not.
    ASSERT_NE(projectile->damage, nullptr);
}

// The seven amounts all differ, so two fields swapped in the copy would show up. The factors, the
// duration and the hit id of the target must keep their own values.
TEST(DamageTest, CopyValuesCopiesTheAmountsAndTheFlagOnly) {
    Damage source;
    source.Piercing = 1;
    source.Kinetic = 2;
    source.Energy = 3;
    source.Warp = 4;
    source.Blast = 5;
    source.Heat = 6;
    source.Frost = 7;
    source.DamagePerSecond = true;
    source.hitFactor = 0.25f;
    source.attackerFactor = 3.0f;
    source.durationMs = 900;
    source.hitId = 12;
    Damage target;
    target.hitId = -1;
    Damage::CopyValues(source, target);
    EXPECT_EQ((std::vector<float>{target.Piercing, target.Kinetic, target.Energy, target.Warp,
                                  target.Blast, target.Heat, target.Frost}),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(target.DamagePerSecond);
    EXPECT_FLOAT_EQ(target.hitFactor, 1.0f);
    EXPECT_FLOAT_EQ(target.attackerFactor, 1.0f);
    EXPECT_EQ(target.durationMs, 0);
    EXPECT_EQ(target.hitId, -1);
    EXPECT_EQ(target.sourceProjectile, nullptr);
}

// The whole name is compared, so "nonesuch" and "non" both count as names. Empty text does too: a
// true result does not mean that there is any text.
TEST(DamageTest, NoneNamesInAnyCase) {
    struct Case {
        const char* text;
        bool notNone;
    };
    for (Case c :
         {Case{"none", false}, Case{"NONE", false}, Case{"None", false}, Case{"nonesuch", true},
          Case{"", true}, Case{"non", true}, Case{"gun_shot", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNotNoneName(PooledString(c.text)), c.notNone);
    }
}

TEST_F(WeaponDefTest, ModelAndAnimationNamesOutsideTheGameFoldersAreRefused) {
    Keys keys = FirearmKeys(ProjectileId);
    // Three forms are refused: a parent step at the start, an absolute path, and, in the bullet's
    // model below, a parent step in the middle. A plain relative path with a subfolder is
    // accepted.
    keys.Text("PrimaryModel", "../x").Text("DrawAnim", "/data/draw.anim");
    keys.Text("ReloadAnim", "weapons/reload.anim");
    Keys bullet = ProjectileKeys(10.0);
    bullet.Text("Model", "models/../secret").Text("Animation", "spin.anim");
    AndroidLogClearCapture();
    const WeaponDef* weapon = LoadWeapon(keys, bullet);
    ASSERT_NE(weapon, nullptr);
    // A refused name is stored as empty text, and each refusal writes one log line: two for the
    // weapon and one for its projectile.
    EXPECT_STREQ(weapon->primaryModel.c_str(), "");
    EXPECT_STREQ(weapon->drawAnim.c_str(), "");
    EXPECT_STREQ(weapon->reloadAnim.c_str(), "weapons/reload.anim");
    ASSERT_NE(weapon->primaryProjectile, nullptr);
    EXPECT_STREQ(weapon->primaryProjectile->model.c_str(), "");
    EXPECT_STREQ(weapon->primaryProjectile->animation.c_str(), "spin.anim");
    EXPECT_EQ(LinesWith("is refused"), 3u);
    // The load goes on past a refused name.
    EXPECT_EQ(weapon->primaryProjectile, Find<projectileDef>(world, ProjectileId));
}

// A tracking base at the top of the range: the levels' ids stop there instead of wrapping.
TEST_F(WeaponDefTest, UpgradeTrackingIdsStopAtTheTopOfTheRange) {
    Keys keys = FirearmKeys(ProjectileId);
    // The base leaves room for one step: index 0 holds INT32_MAX - 1, index 1 holds INT32_MAX, and
    // index 4 would need INT32_MAX + 3, which a signed 32-bit value cannot hold.
    keys.Int("ReloadUpgradeBaseTrackingId", INT32_MAX - 1);
    const WeaponDef* weapon = LoadWeapon(keys);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->upgradeTrackingId[WeaponDef::UpgradeReload][0], INT32_MAX - 1);
    EXPECT_EQ(weapon->upgradeTrackingId[WeaponDef::UpgradeReload][1], INT32_MAX);
    // Levels past the top share one id, so the ids of a kind are distinct only if its base is at
    // most INT32_MAX - 4.
    EXPECT_EQ(weapon->upgradeTrackingId[WeaponDef::UpgradeReload][4], INT32_MAX);
}
