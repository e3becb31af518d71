#pragma once
// The definition of the player's character (type "PlayerDef"): a character definition with the
// damage-screen thresholds, health regeneration, voice sounds, the table of levels with their
// experience, energy and health steps, and the default weapon.
#include "game/characters/CharacterDef.h"

#include <cstdint>
#include <vector>

class WeaponDef;

class PlayerDef : public CharacterDef {
public:
    // One row of the level table: the experience that completes the level and the energy and
    // health it adds.
    struct Level {
        int32_t experience = 0;
        int32_t energy = 0;
        float health = 0.0f;
    };

    explicit PlayerDef(const LevelTypeDesc* typeRecord = nullptr);

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    int32_t GetGender() const { return gender; }
    // The health of the first level: a character made from the definition starts there.
    float GetMaxHealth() const;

    int32_t GetLevelCount() const { return int32_t(levels.size()); }
    // The row of a level index: beyond the table its last row, below it the first; null when
    // the table is empty.
    const Level* GetLevel(int32_t level) const;
    // The experience that completes a level (0 without levels).
    int32_t GetLevelExperience(int32_t level) const;
    // The sums of the energy and health steps of levels 0 to level, within the table.
    int32_t GetMaxEnergy(int32_t level) const;
    float GetLevelHealth(int32_t level) const;

    int32_t damageScreenStart = 0;
    int32_t damageScreenMax = 0;
    int32_t regenDelayMs = 0;
    float regenSpeed = 0.0f; // health per second
    int32_t gender = 0;
    std::vector<Level> levels;
    int32_t warningSoundPercent = 0;
    PooledString warningSound;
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

private:
    void ReadLevels();
    // The last index of the table that level reaches; -1 for an empty table.
    int32_t LastIndexUpTo(int32_t level) const;
};
