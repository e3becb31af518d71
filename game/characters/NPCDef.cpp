/*
 * Reads an NPC's settings into fields once and answers what depends on the moment: health, damage
 * and experience at the player's current level, and the effect of a head shot. LoadProperties runs
 * the base load first, then reads the keys in groups, mostly through tables that tie a key to a
 * field. ReadRelations has to run before ReadCourageAllies, which takes its table size from it.
 * The level multipliers are stored as read; the getters pass them through LevelScalingFactor on
 * each call, so results follow the player's level without a reload.
 */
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
    // 60 degrees is kept as 0.5 and 120 as -0.5. A wider angle has a smaller cosine, so
    // comparisons with these fields run the other way round than with angles. Without the key, out
    // keeps its initial cosine.
    if (keys.Float(key, degrees)) out = std::cos(degrees * DegreesToRadians);
}

void ReadSquared(const DefinitionKeys& keys, const char* key, float& out) {
    // Squares only a value that was read: 30 becomes 900, while a missing key leaves out as it
    // was. Initial values of such fields must therefore already be squares.
    if (keys.Float(key, out)) out *= out;
}

int32_t PlayerLevel() {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    // Level 0 stands in when there is no world, no player, or the player entity is not a Player,
    // so the getters still work then.
    return player ? player->level : 0;
}

} // namespace

NPCDef::NPCDef(const LevelTypeDesc* typeRecord) : CharacterDef(typeRecord) {}

const PooledString* NPCDef::GetTypeName() const {
    // The static gives the returned pointer a target that outlives the call; all NPC definitions
    // share it.
    static const PooledString name("NPCDef");
    return &name;
}

void NPCDef::LoadProperties() {
    // A second pass would not be harmless: with the DistUnspawn key gone, the squaring below would
    // turn 2500 into 6250000.
    if (loaded) return;
    // The base returns no result, so the NPC keys below are read even when its own loading ended
    // early.
    CharacterDef::LoadProperties();
    const DefinitionKeys keys(*this, Kind);
    headShotEffect = keys.Link<Effect>("HeadShootEffect");
    // The table holds member pointers, not addresses within one object, so a single constant copy
    // serves every NPCDef. A new setting needs its field and one row here; a value stored in
    // another unit also names its conversion in the row.
    static constexpr DefinitionField<NPCDef> General[] = {
        {"ForceHeadshot", &NPCDef::forceHeadshot},
        {"npcGender", &NPCDef::gender},
        {"EnableAutoAim", &NPCDef::enableAutoAim},
        {"HurtDamagePgt", &NPCDef::hurtFraction, PercentToFraction},
        {"DistMin", &NPCDef::distMin},
        {"DistMax", &NPCDef::distMax},
        {"SpeedMax", &NPCDef::speedMax},
        {"DistUnspawn", &NPCDef::unspawnDistanceSquared},
        {"TimerUnspawn", &NPCDef::unspawnTimer},
        {"FrustrumInside", &NPCDef::frustumInside},
        {"FrustrumOutside", &NPCDef::frustumOutside},
        {"PreferredMaxSpeed", &NPCDef::preferredMaxSpeed},
        {"PreferredMaxRandom", &NPCDef::preferredMaxRandom},
        {"PreferredMaxSpeedBehindPlayer", &NPCDef::preferredMaxSpeedBehindPlayer},
        {"PreferredMaxRandomBehindPlayer", &NPCDef::preferredMaxRandomBehindPlayer},
        {"Boostpqt", &NPCDef::boost},
        {"BoostpqtDelay", &NPCDef::boostDelay},
        {"PatrolRadius", &NPCDef::patrolRadius},
        {"VitalRadius", &NPCDef::vitalRadius},
    };
    keys.Read(*this, General);
    // Squared whether or not the key was there, so a kept initial value is squared too.
    unspawnDistanceSquared *= unspawnDistanceSquared;
    // The range and its square change together. Without the key both keep their initial values, so
    // those two must agree with each other.
    if (keys.Float("DetectionRange", detectionRange))
        detectionRangeSquared = detectionRange * detectionRange;
    ReadCosine(keys, "DetectionAngle", detectionCos);
    ReadCosine(keys, "SightAngle", sightCos);
    static constexpr DefinitionField<NPCDef> SensesAndAi[] = {
        {"SightRange", &NPCDef::sightRange},
        {"DetectionTimer", &NPCDef::detectionTimer},
        {"NPCClasstype", &NPCDef::classType},
        {"DriverAI", &NPCDef::driverAi},
        {"IdleAI", &NPCDef::idleAi},
        {"DangerAI", &NPCDef::dangerAi},
        {"Stance", &NPCDef::stance},
        {"DangerRadius", &NPCDef::dangerRadius},
        {"DangerAITimer", &NPCDef::dangerAiTimer},
    };
    keys.Read(*this, SensesAndAi);
    flyingEffect = keys.Link<Effect>("FlyingEffect");
    // Placed before ReadCourageAllies, whose tables copy the size this call settles.
    ReadRelations();
    // Rows with two keys fill a pair of fields, the lower and upper limit of a delay or count,
    // from a Base and a Random key.
    static constexpr DefinitionField<NPCDef> ShootingCoverFlightCourage[] = {
        {"AimingChance", &NPCDef::aimingChance},
        {"FreeShootDelayBase", "FreeShootDelayRandom", &NPCDef::freeShootDelayMin,
         &NPCDef::freeShootDelayMax},
        {"FreeShootDeviation", &NPCDef::freeShootDeviation, PercentToFraction},
        {"FreeShootBurstRandom", &NPCDef::freeShootBurstRandom},
        {"AimShootDelayBase", "AimShootDelayRandom", &NPCDef::aimShootDelayMin,
         &NPCDef::aimShootDelayMax},
        {"AimShootDeviation", &NPCDef::aimShootDeviation, PercentToFraction},
        {"AimShootBurstRandom", &NPCDef::aimShootBurstRandom},
        {"PeekingChance", &NPCDef::peekingChance},
        {"PeekingBase", "PeekingRandom", &NPCDef::peekingMin, &NPCDef::peekingMax},
        {"CoverFartherCourageLoss", &NPCDef::coverFartherCourageLoss, PercentToFraction},
        {"CoverFartherCourageTime", &NPCDef::coverFartherCourageTime},
        {"CoverCloserCourageTime", &NPCDef::coverCloserCourageTime},
        {"CoverChangeMissesTrigger", &NPCDef::coverChangeMissesTrigger},
        {"ShootingDetected", &NPCDef::shootingDetected},
        {"ImpactDetected", &NPCDef::impactDetected},
        {"AimingDetected", &NPCDef::aimingDetected},
        {"MeleeDetected", &NPCDef::meleeDetected},
        {"FearDetected", &NPCDef::fearDetected},
        {"TerrorDetected", &NPCDef::terrorDetected},
        {"FlyHeightMin", &NPCDef::flyHeightMin},
        {"FlyHeightMax", &NPCDef::flyHeightMax},
        {"FlyPivotSpread", &NPCDef::flyPivotSpread},
        {"FlySpeed", &NPCDef::flySpeed},
        {"FlyRadiusMin", &NPCDef::flyRadiusMin},
        {"FlyRadiusMax", &NPCDef::flyRadiusMax},
        {"FlyTimeMin", &NPCDef::flyTimeMinMs, SecondsToMs},
        {"FlyTimeMax", &NPCDef::flyTimeMaxMs, SecondsToMs},
        {"CourageSightMalus", &NPCDef::courageSightMalus, PercentToFraction},
        {"CourageThreshold", &NPCDef::courageThreshold, PercentToFraction},
        {"CourageLoss", &NPCDef::courageLoss, PercentToFraction},
        {"CourageRecoverBase", &NPCDef::courageRecoverBase, PercentToFraction},
    };
    keys.Read(*this, ShootingCoverFlightCourage);
    ReadCourageAllies();
    LoadWeaponList();
    static constexpr DefinitionField<NPCDef> Carried[] = {
        {"HideWeapon", &NPCDef::hideWeapon},
        {"NumSouls", &NPCDef::numSouls},
        {"RideTurboSound", &NPCDef::rideTurboSound},
    };
    keys.Read(*this, Carried);
    // Most characters have nothing to say: the key is optional.
    hasDialogue = false;
    // The lookup comes first so that the reader is never asked for a key that is absent.
    if (FindProperty("HasDialogue")) keys.Bool("HasDialogue", hasDialogue);
    updateOutScreenPosition = false;
    // idleAi comes from the SensesAndAi table, so this test must stay after that read. With
    // another idle AI the flag stays false and outScreenSpeed keeps its initial value.
    if (idleAi == OutScreenIdleAi) {
        keys.Bool("updateOutScreenPosition", updateOutScreenPosition);
        keys.Float("OutScreenSpeed", outScreenSpeed);
    }
    static constexpr DefinitionField<NPCDef> LevelScaling[] = {
        {"SpecialIcon", &NPCDef::specialIcon},
        {"Experience", &NPCDef::experience},
        {"StartLevel", &NPCDef::startLevel},
        {"EndLevel", &NPCDef::endLevel},
        {"healthMult", &NPCDef::healthMult},
        {"damageMult", &NPCDef::damageMult},
        {"experienceMult", &NPCDef::experienceMult},
        {"HeadshotMultXP", &NPCDef::headshotMultXp},
        {"HeadshotMultMoney", &NPCDef::headshotMultMoney},
    };
    // CurrentLevelFactor uses the two levels and the multipliers from this table, so the scaled
    // getters give the definition's real values only after loading.
    keys.Read(*this, LevelScaling);
    teleportEffectStart = keys.Link<Effect>("TeleportEffectStart");
    teleportEffectTravel = keys.Link<Effect>("TeleportEffectTravel");
    teleportEffectStop = keys.Link<Effect>("TeleportEffectStop");
    static constexpr DefinitionField<NPCDef> Reactions[] = {
        {"reminderType", &NPCDef::reminderType},
        {"EnableImpaler", &NPCDef::enableImpaler},
        {"EnableExplosion", &NPCDef::enableExplosion},
        {"EnableBashing", &NPCDef::enableBashing},
        {"WeaponExtraDamageGroup", &NPCDef::weaponExtraDamageGroup},
        {"TurnSound", &NPCDef::turnSound},
    };
    keys.Read(*this, Reactions);
}

// Builds one table with an entry per definition, in which five lists each mark their own kind of
// relation. With 120 definitions the indices run from 0 to 119 and the counter reads 120, exactly
// the size needed.
void NPCDef::ReadRelations() {
    // Every definition of the level was made before any of them loads; one made later reads as
    // no relation, or grows the table when a list names it.
    relations.Reset(NextDefinitionIndex());
    // Function statics are built on the first call and reused by every later definition.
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

// Makes one record per list entry, each with a bonus and its own table of the allies that give it.
// Clearing first means a definition without the list ends up with no records.
void NPCDef::ReadCourageAllies() {
    courageAllies.clear();
    const EntityProperty* list = FindProperty("CourageAlliesList");
    if (!list) return;
    static const PooledString allyKey("CourageAlly");
    // Sized once before the loop, so the reference taken to each record stays valid while it is
    // filled.
    courageAllies.resize(list->GetCount());
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        CourageAlly& ally = courageAllies[i];
        // The size comes from relations rather than the counter, because a list read there may
        // have grown that table. It is set before the entry is checked, so a skipped record also
        // has a full table, with no ally marked.
        ally.allies.Reset(relations.GetSize());
        const Entity* entry = list->GetObject(i);
        if (!entry) {
            DefinitionKeys(*this, Kind).ReportMissing("CourageAlliesList");
            // A null entry is reported but keeps its place, so record i still belongs to list
            // entry i.
            continue;
        }
        // The bonus and the ally list are properties of the entry entity, not of this NPC, so the
        // reader is built on the entry.
        DefinitionKeys(*entry, "CourageAlliesList entry").Float("CourageAllyBonus", ally.bonus);
        ally.allies.MarkFromList(*entry, allyKey, RelationTable::CourageAlly);
    }
}

// With start level 10, end level 20 and multiplier 3, a player at level 15 gives 1 + (2 / 10) * 5
// = 2. Level 5 gives 1 and level 25 gives 3.
float NPCDef::CurrentLevelFactor(float multiplier) const {
    return LevelScalingFactor(PlayerLevel(), startLevel, endLevel, multiplier);
}

// The value can change between two calls when the player gains a level, so a caller that needs a
// fixed maximum must keep its own copy.
float NPCDef::GetMaxHealth() const {
    return maxHealth * CurrentLevelFactor(healthMult);
}

float NPCDef::GetDamageMultiplier() const {
    return CurrentLevelFactor(damageMult);
}

int32_t NPCDef::GetExperienceForLevel() const {
    // The product is cut, not rounded: 25 experience at factor 1.5 is 37.5 and gives 37.
    return TruncateToInt32(float(experience) * CurrentLevelFactor(experienceMult));
}

// Adds a visual effect to the base behaviour; the result comes from the base alone, whether or not
// the effect could be spawned.
bool NPCDef::OnHeadShot(Actor& character) const {
    EffectManager* effects = EffectManager::GetInstance();
    const ModelInstance* model = character.GetModelInstance();
    // Without an effect, a manager or a model only the effect is skipped; the base call below
    // still runs.
    if (headShotEffect && effects && model) {
        static const PooledString headName("Body_Head_Dummy");
        const ModelDummy* head = model->FindDummy(headName, 0);
        if (head && head->node) {
            const Matrix4& m = head->node->worldMatrix;
            // Elements 12 to 14 of the world matrix are its translation, so the effect starts
            // where the head dummy is now. It is spawned ahead of the base call, which may remove
            // the head meshes.
            effects->Spawn(*headShotEffect, Vec3{m.m[12], m.m[13], m.m[14]},
                           head->node->GetWorldRotation(), AutoRemoveEffect, nullptr);
        }
    }
    return CharacterDef::OnHeadShot(character);
}
