#include "game/characters/NPCDef.h"

#include "engine/core/PooledString.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/ai/paths/PolyLine.h"
#include "game/characters/Actor.h"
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

// Truncation toward zero that stays defined for values an int cannot hold.
int32_t Truncated(float value) {
    if (std::isnan(value)) return 0;
    if (value >= float(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= float(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

} // namespace

NPCDef::NPCDef(const LevelTypeDesc* typeRecord) : CharacterDef(typeRecord) {
    readsWeaponList = true;
}

const PooledString* NPCDef::GetTypeName() const {
    static const PooledString name("NPCDef");
    return &name;
}

void NPCDef::LoadProperties() {
    if (IsLoaded()) return;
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
    relations.assign(size_t(NextDefinitionIndex()), 0);
    static const struct {
        const char* key;
        uint8_t bit;
    } lists[] = {{"JoinDefenseType", RelationJoinDefense},
                 {"JoinAttackType", RelationJoinAttack},
                 {"Preys", RelationPreys},
                 {"FriendFire", RelationFriendFire},
                 {"IncludeToTargets", RelationIncludeToTargets}};
    const DefinitionKeys keys(*this, Kind);
    ReadSquared(keys, "JoinDefenseRadius", joinDefenseRadiusSquared);
    MarkRelations(FindProperty(lists[0].key), relations, lists[0].bit);
    ReadSquared(keys, "JoinAttackRadius", joinAttackRadiusSquared);
    for (size_t i = 1; i < std::size(lists); ++i)
        MarkRelations(FindProperty(lists[i].key), relations, lists[i].bit);
}

void NPCDef::ReadCourageAllies() {
    courageAllies.clear();
    const EntityProperty* list = FindProperty("CourageAlliesList");
    if (!list) return;
    static const PooledString allyKey("CourageAlly");
    courageAllies.resize(list->GetCount());
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        CourageAlly& ally = courageAllies[i];
        ally.allies.assign(relations.size(), 0);
        const Entity* entry = list->GetObject(i);
        if (!entry) {
            DefinitionKeys(*this, Kind).ReportMissing("CourageAlliesList");
            continue;
        }
        DefinitionKeys(*entry, "CourageAlliesList entry").Float("CourageAllyBonus", ally.bonus);
        MarkRelations(entry->FindProperty(allyKey), ally.allies, RelationCourageAlly);
    }
}

void NPCDef::MarkRelations(const EntityProperty* list, std::vector<uint8_t>& table, uint8_t bit) {
    if (!list) return;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        uint32_t id = 0;
        const auto* other =
            list->GetFirstWord(i, id) ? dynamic_cast<CharacterDef*>(FindLevelObject(id)) : nullptr;
        if (!other || other->GetDefinitionIndex() < 0) continue;
        const auto index = size_t(other->GetDefinitionIndex());
        if (index >= table.size()) table.resize(index + 1, 0);
        table[index] |= bit;
    }
}

float NPCDef::LevelFactor(float multiplier, int32_t level) const {
    if (level < startLevel) return 1.0f;
    if (endLevel <= startLevel || level > endLevel) return multiplier;
    return 1.0f + ((multiplier - 1.0f) / float(endLevel - startLevel)) * float(level - startLevel);
}

float NPCDef::CurrentLevelFactor(float multiplier) const {
    return LevelFactor(multiplier, PlayerLevel());
}

float NPCDef::GetMaxHealth() const {
    return maxHealth * CurrentLevelFactor(healthMult);
}

float NPCDef::GetDamageMultiplier() const {
    return CurrentLevelFactor(damageMult);
}

int32_t NPCDef::GetExperienceForLevel() const {
    return Truncated(float(experience) * CurrentLevelFactor(experienceMult));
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
    return false;
}
