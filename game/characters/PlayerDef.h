#pragma once
// The definition of the player's character (type "PlayerDef"): a character definition with the
// damage-screen thresholds, health regeneration, voice sounds, the table of levels with their
// experience, energy and health steps, and the default weapon.
#include "game/characters/CharacterDef.h"
#include "game/characters/PlayerLevelTable.h"

#include <cstdint>

class WeaponDef;

class PlayerDef : public CharacterDef {
public:
    explicit PlayerDef(const LevelTypeDesc* typeRecord = nullptr) : CharacterDef(typeRecord) {}

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    int32_t GetGender() const override { return gender; }
    // The health of the first level: a character made from the definition starts there (0
    // without levels).
    float GetMaxHealth() const override { return levels.GetMaxHealth(0); }

    int32_t damageScreenStart = 0;
    int32_t damageScreenMax = 0;
    int32_t regenDelayMs = 0;
    float regenSpeed = 0.0f; // health per second
    int32_t gender = 0;
    PlayerLevelTable levels;
    int32_t warningSoundPercent = 0;
    PooledString warningSound;
    // The pain sounds of the player's hits: a hit above the big or small percent of the
    // maximum health plays that sound, one that kills the death sound.
    int32_t smallHurtPercent = 0;
    PooledString smallHurtSound;
    int32_t bigHurtPercent = 0;
    PooledString bigHurtSound;
    PooledString deadSound;
    PooledString idleSound;
    int32_t minIdleSoundTime = 0;
    int32_t maxIdleSoundTime = 0;
    // Null when "WeaponDefault" names no weapon definition.
    const WeaponDef* defaultWeapon = nullptr;
};
