#include "game/characters/NPCDef.h"

#include "engine/core/PooledString.h"
#include "engine/core/Saturate.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/Actor.h"
#include "game/characters/LevelScaling.h"
#include "game/characters/Player.h"
#include "game/combat/DefinitionKeys.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"
#include "scene/models/ModelInstance.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <cmath>
#include <limits>

namespace {

constexpr float DegreesToRadians = 0.017453292f;
constexpr float SecondsToMs = 1000.0f;
constexpr bool AutoRemoveEffect = true;
const char* const Kind = "NPCDef";

// An angle in degrees kept as its cosine.
void ReadCosine(const DefinitionKeys& keys, const char* key, float& out) {
    float degrees = 0.0f;
    if (keys.Float(key, degrees)) out = std::cos(degrees * DegreesToRadians);
}

void ReadSquared(const DefinitionKeys& keys, const char* key, float& out) {
    if (keys.Float(key, out)) out *= out;
}

void ReadSeconds(const DefinitionKeys& keys, const char* key, float& out) {
    if (keys.Float(key, out)) out *= SecondsToMs;
}

int32_t PlayerLevel() {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    return player ? player->level : 0;
}

} // namespace

NPCDef::NPCDef(const LevelTypeDesc* typeRecord) : CharacterDef(typeRecord) {}

const PooledString* NPCDef::GetTypeName() const {
    static const PooledString name("NPCDef");
    return &name;
}

void NPCDef::LoadProperties() {
    if (loaded) return;
    CharacterDef::LoadProperties();
    const DefinitionKeys keys(*this, Kind);
    headShotEffect = keys.Link<Effect>("HeadShootEffect");
    keys.Bool("ForceHeadshot", forceHeadshot);
    keys.Int("npcGender", gender);
    keys.Bool("EnableAutoAim", enableAutoAim);
    keys.Percent("HurtDamagePgt", hurtFraction);
    keys.Float("DistMin", distMin);
    keys.Float("DistMax", distMax);
    keys.Float("SpeedMax", speedMax);
    keys.Float("DistUnspawn", unspawnDistanceSquared);
    keys.Int("TimerUnspawn", unspawnTimer);
    keys.Bool("FrustrumInside", frustumInside);
    keys.Bool("FrustrumOutside", frustumOutside);
    unspawnDistanceSquared *= unspawnDistanceSquared;
    keys.Float("PreferredMaxSpeed", preferredMaxSpeed);
    keys.Float("PreferredMaxRandom", preferredMaxRandom);
    keys.Float("PreferredMaxSpeedBehindPlayer", preferredMaxSpeedBehindPlayer);
    keys.Float("PreferredMaxRandomBehindPlayer", preferredMaxRandomBehindPlayer);
    keys.Float("Boostpqt", boost);
    keys.Int("BoostpqtDelay", boostDelay);
    keys.Float("PatrolRadius", patrolRadius);
    keys.Float("VitalRadius", vitalRadius);
    if (keys.Float("DetectionRange", detectionRange))
        detectionRangeSquared = detectionRange * detectionRange;
    ReadCosine(keys, "DetectionAngle", detectionCos);
    ReadCosine(keys, "SightAngle", sightCos);
    keys.Float("SightRange", sightRange);
    keys.Float("DetectionTimer", detectionTimer);
    keys.Int("NPCClasstype", classType);
    keys.Int("DriverAI", driverAi);
    keys.Int("IdleAI", idleAi);
    keys.Int("DangerAI", dangerAi);
    keys.Int("Stance", stance);
    keys.Float("DangerRadius", dangerRadius);
    keys.Int("DangerAITimer", dangerAiTimer);
    flyingEffect = keys.Link<Effect>("FlyingEffect");
    ReadRelations();
    keys.Float("AimingChance", aimingChance);
    keys.BaseAndRandom("FreeShootDelayBase", "FreeShootDelayRandom", freeShootDelayMin,
                       freeShootDelayMax);
    keys.Percent("FreeShootDeviation", freeShootDeviation);
    keys.Float("FreeShootBurstRandom", freeShootBurstRandom);
    keys.BaseAndRandom("AimShootDelayBase", "AimShootDelayRandom", aimShootDelayMin,
                       aimShootDelayMax);
    keys.Percent("AimShootDeviation", aimShootDeviation);
    keys.Float("AimShootBurstRandom", aimShootBurstRandom);
    keys.Float("PeekingChance", peekingChance);
    keys.BaseAndRandom("PeekingBase", "PeekingRandom", peekingMin, peekingMax);
    keys.Percent("CoverFartherCourageLoss", coverFartherCourageLoss);
    keys.Int("CoverFartherCourageTime", coverFartherCourageTime);
    keys.Int("CoverCloserCourageTime", coverCloserCourageTime);
    keys.Int("CoverChangeMissesTrigger", coverChangeMissesTrigger);
    keys.Bool("ShootingDetected", shootingDetected);
    keys.Bool("ImpactDetected", impactDetected);
    keys.Bool("AimingDetected", aimingDetected);
    keys.Bool("MeleeDetected", meleeDetected);
    keys.Bool("FearDetected", fearDetected);
    keys.Bool("TerrorDetected", terrorDetected);
    keys.Float("FlyHeightMin", flyHeightMin);
    keys.Float("FlyHeightMax", flyHeightMax);
    keys.Float("FlyPivotSpread", flyPivotSpread);
    keys.Float("FlySpeed", flySpeed);
    keys.Float("FlyRadiusMin", flyRadiusMin);
    keys.Float("FlyRadiusMax", flyRadiusMax);
    ReadSeconds(keys, "FlyTimeMin", flyTimeMinMs);
    ReadSeconds(keys, "FlyTimeMax", flyTimeMaxMs);
    keys.Percent("CourageSightMalus", courageSightMalus);
    keys.Percent("CourageThreshold", courageThreshold);
    keys.Percent("CourageLoss", courageLoss);
    keys.Percent("CourageRecoverBase", courageRecoverBase);
    ReadCourageAllies();
    LoadWeaponList();
    keys.Bool("HideWeapon", hideWeapon);
    keys.Int("NumSouls", numSouls);
    keys.String("RideTurboSound", rideTurboSound);
    updateOutScreenPosition = false;
    if (idleAi == OutScreenIdleAi) {
        keys.Bool("updateOutScreenPosition", updateOutScreenPosition);
        keys.Float("OutScreenSpeed", outScreenSpeed);
    }
    keys.Int("SpecialIcon", specialIcon);
    keys.Int("Experience", experience);
    keys.Int("StartLevel", startLevel);
    keys.Int("EndLevel", endLevel);
    keys.Float("healthMult", healthMult);
    keys.Float("damageMult", damageMult);
    keys.Float("experienceMult", experienceMult);
    keys.Float("HeadshotMultXP", headshotMultXp);
    keys.Float("HeadshotMultMoney", headshotMultMoney);
    teleportEffectStart = keys.Link<Effect>("TeleportEffectStart");
    teleportEffectTravel = keys.Link<Effect>("TeleportEffectTravel");
    teleportEffectStop = keys.Link<Effect>("TeleportEffectStop");
    keys.Int("reminderType", reminderType);
    keys.Bool("EnableImpaler", enableImpaler);
    keys.Bool("EnableExplosion", enableExplosion);
    keys.Bool("EnableBashing", enableBashing);
    keys.Int("WeaponExtraDamageGroup", weaponExtraDamageGroup);
    keys.String("TurnSound", turnSound);
}

void NPCDef::ReadRelations() {
    // Every definition of the level was made before any of them loads; one made later reads as
    // no relation, or grows the table when a list names it.
    relations.Reset(NextDefinitionIndex());
    static const PooledString defense("JoinDefenseType"), attack("JoinAttackType"), preys("Preys"),
        friendFire("FriendFire"), targets("IncludeToTargets");
    const DefinitionKeys keys(*this, Kind);
    ReadSquared(keys, "JoinDefenseRadius", joinDefenseRadiusSquared);
    relations.MarkFromList(*this, defense, RelationTable::JoinDefense);
    ReadSquared(keys, "JoinAttackRadius", joinAttackRadiusSquared);
    relations.MarkFromList(*this, attack, RelationTable::JoinAttack);
    relations.MarkFromList(*this, preys, RelationTable::Preys);
    relations.MarkFromList(*this, friendFire, RelationTable::FriendFire);
    relations.MarkFromList(*this, targets, RelationTable::IncludeToTargets);
}

void NPCDef::ReadCourageAllies() {
    courageAllies.clear();
    const EntityProperty* list = FindProperty("CourageAlliesList");
    if (!list) return;
    static const PooledString allyKey("CourageAlly");
    courageAllies.resize(list->GetCount());
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        CourageAlly& ally = courageAllies[i];
        ally.allies.Reset(relations.GetSize());
        const Entity* entry = list->GetObject(i);
        if (!entry) {
            DefinitionKeys(*this, Kind).ReportMissing("CourageAlliesList");
            continue;
        }
        DefinitionKeys(*entry, "CourageAlliesList entry").Float("CourageAllyBonus", ally.bonus);
        ally.allies.MarkFromList(*entry, allyKey, RelationTable::CourageAlly);
    }
}

float NPCDef::CurrentLevelFactor(float multiplier) const {
    return LevelScalingFactor(PlayerLevel(), startLevel, endLevel, multiplier);
}

float NPCDef::GetMaxHealth() const {
    return maxHealth * CurrentLevelFactor(healthMult);
}

float NPCDef::GetDamageMultiplier() const {
    return CurrentLevelFactor(damageMult);
}

int32_t NPCDef::GetExperienceForLevel() const {
    return TruncateToInt32(float(experience) * CurrentLevelFactor(experienceMult));
}

bool NPCDef::OnHeadShot(Actor& character) const {
    EffectManager* effects = EffectManager::GetInstance();
    const ModelInstance* model = character.GetModelInstance();
    if (headShotEffect && effects && model) {
        static const PooledString headName("Body_Head_Dummy");
        const ModelDummy* head = model->FindDummy(headName, 0);
        if (head && head->node) {
            const Matrix4& m = head->node->worldMatrix;
            effects->Spawn(*headShotEffect, Vec3{m.m[12], m.m[13], m.m[14]},
                           head->node->GetWorldRotation(), AutoRemoveEffect, nullptr);
        }
    }
    return CharacterDef::OnHeadShot(character);
}
