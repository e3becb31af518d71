/*
 * Builds complete sets of definition keys, so that a test states only the values it cares about.
 * Each function takes a Keys by value, adds its defaults and returns the result, which leaves the
 * caller's set untouched and lets further calls be chained. A key set again later replaces the
 * default, so overrides belong after the call: NpcKeys(keys).Float("healthMult", 2.0) ends with
 * 2.0, whereas a value put in before the call would be overwritten.
 */
#pragma once
// The keys of the NPC, player and vehicle definitions for levels written at run time: every key
// each loader reads beside the character keys, zero or empty unless a test sets it, added to
// the character keys given.
#include "tests/game/combat/DefinitionLevel.h"

#include <string>
#include <vector>

namespace character_level {

using definition_level::Keys;

// StartLevel and EndLevel both become 0, which makes the level ramp a step: from level 0 on, the
// full multipliers apply. A test that wants a gradual rise has to set both.
inline Keys NpcKeys(Keys keys) {
    for (const char* name : {"ForceHeadshot",
                             "npcGender",
                             "EnableAutoAim",
                             "TimerUnspawn",
                             "FrustrumInside",
                             "FrustrumOutside",
                             "BoostpqtDelay",
                             "NPCClasstype",
                             "DriverAI",
                             "IdleAI",
                             "DangerAI",
                             "Stance",
                             "DangerAITimer",
                             "FreeShootDelayBase",
                             "FreeShootDelayRandom",
                             "AimShootDelayBase",
                             "AimShootDelayRandom",
                             "PeekingBase",
                             "PeekingRandom",
                             "CoverFartherCourageTime",
                             "CoverCloserCourageTime",
                             "CoverChangeMissesTrigger",
                             "ShootingDetected",
                             "ImpactDetected",
                             "AimingDetected",
                             "MeleeDetected",
                             "FearDetected",
                             "TerrorDetected",
                             "HideWeapon",
                             "NumSouls",
                             "SpecialIcon",
                             "Experience",
                             "StartLevel",
                             "EndLevel",
                             "reminderType",
                             "EnableImpaler",
                             "EnableExplosion",
                             "EnableBashing",
                             "WeaponExtraDamageGroup"})
        keys.Int(name, 0);
    // These are written as floats and the ones above as integers. The list a name stands in
    // decides the type its value is written with, so a key moved between the lists changes type as
    // well.
    for (const char* name : {"HurtDamagePgt",
                             "DistMin",
                             "DistMax",
                             "SpeedMax",
                             "DistUnspawn",
                             "PreferredMaxSpeed",
                             "PreferredMaxRandom",
                             "PreferredMaxSpeedBehindPlayer",
                             "PreferredMaxRandomBehindPlayer",
                             "Boostpqt",
                             "PatrolRadius",
                             "VitalRadius",
                             "DetectionRange",
                             "DetectionAngle",
                             "SightAngle",
                             "SightRange",
                             "DetectionTimer",
                             "DangerRadius",
                             "JoinDefenseRadius",
                             "JoinAttackRadius",
                             "AimingChance",
                             "FreeShootDeviation",
                             "FreeShootBurstRandom",
                             "AimShootDeviation",
                             "AimShootBurstRandom",
                             "PeekingChance",
                             "CoverFartherCourageLoss",
                             "FlyHeightMin",
                             "FlyHeightMax",
                             "FlyPivotSpread",
                             "FlySpeed",
                             "FlyRadiusMin",
                             "FlyRadiusMax",
                             "FlyTimeMin",
                             "FlyTimeMax",
                             "CourageSightMalus",
                             "CourageThreshold",
                             "CourageLoss",
                             "CourageRecoverBase"})
        keys.Float(name, 0.0);
    // Multipliers start at 1 because 0 would wipe out what they scale. With the ramp above, a
    // Health of 80 stays 80, while a healthMult of 0 would leave the NPC with no health at all.
    for (const char* name :
         {"healthMult", "damageMult", "experienceMult", "HeadshotMultXP", "HeadshotMultMoney"})
        keys.Float(name, 1.0);
    for (const char* name : {"HeadShootEffect", "FlyingEffect", "TeleportEffectStart",
                             "TeleportEffectTravel", "TeleportEffectStop"})
        keys.Link(name, 0);
    // The weapon list is present but empty, so an NPC has no weapon slots until a test sets Weapon
    // again.
    return keys.Text("RideTurboSound", "").Text("TurnSound", "").Links("Weapon", {});
}

// One row of a player definition's level table.
struct LevelRow {
    // The experience is the level's own figure, not a step from the row before.
    int32_t experience;
    // Energy and health are gains over the row before. Rows {1000, 10, 120.0} and {2000, 5, 30.0}
    // give energy 10 and health 120 at level 0, then 15 and 150 at level 1.
    int32_t energy;
    double health;
};

// The level entries are embedded objects of entryType, a type of plain entities.
inline Keys PlayerKeys(Keys keys, int entryType, const std::vector<LevelRow>& levels) {
    // npcGender is a key of NPC definitions too, so both functions set it.
    for (const char* name :
         {"DamageScreenStart", "DamageScreenMax", "RegenDelay", "npcGender", "WarningSoundPercent",
          "SmallHurtPercent", "BigHurtPercent", "MinIdleSoundTime", "MaxIdleSoundTime"})
        keys.Int(name, 0);
    for (const char* name :
         {"WarningSound", "SmallHurtSound", "BigHurtSound", "DeadSound", "IdleSound"})
        keys.Text(name, "");
    // The order of the rows is the order of the levels: the first one is level 0 and supplies the
    // starting health. With no rows the level table stays empty and gives a maximum health of 0,
    // whatever Health says.
    std::vector<Keys> rows;
    for (const LevelRow& row : levels) {
        // A fresh set for each row keeps the values of one level out of the next.
        Keys entry;
        rows.push_back(entry.Int("experience", row.experience)
                           .Int("energy", row.energy)
                           .Float("health", row.health));
    }
    // The level being written must know entryType, since the rows become objects of that type
    // inside the definition. WeaponDefault is a single link and separate from the Weapon list, so
    // setting one leaves the other as it is.
    return keys.Float("RegenSpeed", 0.0)
        .Embedded("Levels", entryType, rows)
        .Link("WeaponDefault", 0)
        .Links("Weapon", {});
}

// Weapon is not among the vehicle's keys. A test that wants to show that vehicles take no weapons
// from their definition has to add the list itself.
inline Keys VehicleKeys(Keys keys) {
    for (const char* name :
         {"VehicleType", "Camera", "MaxCamera", "staminaTime", "staminaRestoreDelay"})
        keys.Int(name, 0);
    for (const char* name :
         {"MaxSpeed", "MaxSpeedRoadBonus", "MinSpeed", "Acceleration", "AccelerationRoadBonus",
          "FlapAcceleration", "Friction", "Break", "DirInterpolation", "MaxDirInterpolation",
          "minZ", "gravity", "pitchLimit", "cameraInterp", "maxGroundInertia", "minGroundAngle",
          "maxGroundAngle", "maxPgtSpeedNoBoost"})
        keys.Float(name, 0.0);
    for (const char* name : {"DamageEmmiter50", "DamageEmmiter75", "DamageEmmiter90"})
        keys.Link(name, 0);
    // staminaRestoreTime starts at 1, the one default here that is neither zero nor empty, so it
    // must stay out of the integer list above.
    return keys.Text("SoundHurt", "").Links("ExplosionEffect", {}).Int("staminaRestoreTime", 1);
}

} // namespace character_level
