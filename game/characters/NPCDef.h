#pragma once
// The definition of a non-player character (type "NPCDef"): a character definition with the
// tuning of its perception, combat, cover, courage and flight, its spawning limits, its relations
// to the other character definitions of the level, its rewards and its scaling with the player's
// level. Every value is converted once while loading: percentages to fractions, angles to
// cosines, seconds to milliseconds, compared radii to their squares, "Random" delays to the
// longest delay.
#include "game/characters/CharacterDef.h"
#include "game/characters/RelationTable.h"

#include <cstdint>
#include <vector>

class Effect;

class NPCDef : public CharacterDef {
public:
    // The idle behaviour whose NPCs keep moving while off screen.
    static constexpr int32_t OutScreenIdleAi = 6;

    // The courage an NPC gains from the definitions its table marks with
    // RelationTable::CourageAlly.
    struct CourageAlly {
        float bonus = 0.0f;
        RelationTable allies;
    };

    explicit NPCDef(const LevelTypeDesc* typeRecord = nullptr);

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    // Spawns the head-shot effect at the character's "Body_Head_Dummy", then removes the head
    // meshes as every definition does.
    bool OnHeadShot(Actor& character) const override;
    int32_t GetGender() const override { return gender; }
    // "Health" and the damage factor, scaled by the level ramp at the player's current level.
    float GetMaxHealth() const override;
    float GetDamageMultiplier() const override;
    // The experience of a kill at the player's current level, truncated toward zero.
    int32_t GetExperienceForLevel() const;

    const Effect* headShotEffect = nullptr;
    int32_t gender = 0;
    bool enableAutoAim = false;
    bool forceHeadshot = false;
    float hurtFraction = 0.0f;
    // The procedural population's spawn and despawn limits.
    float distMin = 0.0f;
    float distMax = 0.0f;
    float speedMax = 0.0f;
    float unspawnDistanceSquared = 0.0f;
    int32_t unspawnTimer = 0;
    bool frustumInside = false;
    bool frustumOutside = false;
    float preferredMaxSpeed = 0.0f;
    float preferredMaxRandom = 0.0f;
    float preferredMaxSpeedBehindPlayer = 0.0f;
    float preferredMaxRandomBehindPlayer = 0.0f;
    float boost = 0.0f;
    int32_t boostDelay = 0;
    float patrolRadius = 0.0f;
    float vitalRadius = 0.0f;
    float detectionRange = 0.0f;
    float detectionRangeSquared = 0.0f;
    float detectionCos = 0.0f;
    float sightCos = 0.0f;
    float sightRange = 0.0f;
    float detectionTimer = 0.0f;
    float dangerRadius = 0.0f;
    int32_t classType = 0;
    int32_t driverAi = 0;
    int32_t idleAi = 0;
    int32_t dangerAi = 0;
    int32_t stance = 0;
    int32_t dangerAiTimer = 0;
    PooledString turnSound;
    float flyHeightMin = 0.0f;
    float flyHeightMax = 0.0f;
    float flyPivotSpread = 0.0f;
    float flySpeed = 0.0f;
    float flyRadiusMin = 0.0f;
    float flyRadiusMax = 0.0f;
    float flyTimeMinMs = 0.0f;
    float flyTimeMaxMs = 0.0f;
    bool shootingDetected = false;
    bool impactDetected = false;
    bool aimingDetected = false;
    bool meleeDetected = false;
    bool fearDetected = false;
    bool terrorDetected = false;
    // The relation bits toward every character definition, by its definition index.
    RelationTable relations;
    float joinDefenseRadiusSquared = 0.0f;
    float joinAttackRadiusSquared = 0.0f;
    float aimingChance = 0.0f;
    // The free and aimed shots' delays (shortest and longest, ms), deviations (fractions) and
    // burst randomness, and the peeking chance and times.
    int32_t freeShootDelayMin = 0;
    int32_t freeShootDelayMax = 0;
    float freeShootDeviation = 0.0f;
    float freeShootBurstRandom = 0.0f;
    int32_t aimShootDelayMin = 0;
    int32_t aimShootDelayMax = 0;
    float aimShootDeviation = 0.0f;
    float aimShootBurstRandom = 0.0f;
    float peekingChance = 0.0f;
    int32_t peekingMin = 0;
    int32_t peekingMax = 0;
    float coverFartherCourageLoss = 0.0f;
    int32_t coverFartherCourageTime = 0;
    int32_t coverCloserCourageTime = 0;
    int32_t coverChangeMissesTrigger = 0;
    float courageSightMalus = 0.0f;
    float courageThreshold = 0.0f;
    float courageLoss = 0.0f;
    float courageRecoverBase = 0.0f;
    std::vector<CourageAlly> courageAllies;
    bool hideWeapon = false;
    // "HasDialogue": the player talks to this character (a quest giver) instead of greeting it.
    bool hasDialogue = false;
    int32_t numSouls = 0;
    bool updateOutScreenPosition = false;
    float outScreenSpeed = 0.0f;
    int32_t specialIcon = 0;
    int32_t experience = 0;
    int32_t startLevel = 0;
    int32_t endLevel = 0;
    // Neutral until read, so that a definition without them neither scales nor zeroes.
    float healthMult = 1.0f;
    float damageMult = 1.0f;
    float experienceMult = 1.0f;
    float headshotMultXp = 1.0f;
    float headshotMultMoney = 1.0f;
    PooledString rideTurboSound;
    const Effect* flyingEffect = nullptr;
    const Effect* teleportEffectStart = nullptr;
    const Effect* teleportEffectTravel = nullptr;
    const Effect* teleportEffectStop = nullptr;
    int32_t reminderType = 0;
    bool enableImpaler = false;
    bool enableExplosion = false;
    bool enableBashing = false;
    int32_t weaponExtraDamageGroup = 0;

private:
    // The scale of the level ramp at the player's current level index.
    float CurrentLevelFactor(float multiplier) const;
    void ReadRelations();
    void ReadCourageAllies();
};
