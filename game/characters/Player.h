#pragma once
// The player's character (type "player"). Each step the World makes the interaction found during
// the previous step the current one and clears the candidate slot.
#include "game/characters/Actor.h"

class WeaponDef;

class Player : public Actor {
public:
    explicit Player(const LevelTypeDesc* typeRecord = nullptr) : Actor(typeRecord, Kind::Player) {}

    int GetTypeIndex() const override { return typeIndex; }
    void LoadProperties() override { InitFromDefinition(nullptr); }

    // In aim mode on foot or while riding.
    bool IsAimViewActive() const { return aimViewActive; }
    // Progression, health and energy (PlayerProgression.cpp).
    static constexpr int32_t OutfitSlotCount = 5;
    // Experience gained: with usePool the rested pool doubles as much of it as it covers.
    // Completed levels carry the rest into the next one; the last level keeps a full bar.
    void AddExperience(int32_t amount, bool usePool);
    // Moves the level by levels within the table, refills health and energy to the new level's
    // maxima and announces the level-up.
    void LevelUp(int32_t levels);
    // Fills the rested pool for the wall-clock time since sinceSeconds.
    void AddRestedBonus(int64_t sinceSeconds);
    // A bought rise of the maximum health; the player is healed up to it.
    void AddMaxHealth(int32_t amount);
    // Health by amount within [0, maximum]; restarts the HUD gauge's change animation.
    void Heal(float amount);
    void AddHealth(float delta) override { Heal(delta); }
    // Heals in wall-clock time once the delay since the last hit has passed.
    void UpdateRegeneration();
    bool IsRegenerating() const;
    int32_t GetMsToFullHealth() const;
    // The summed bonus percent of the worn outfit items that the inventory holds.
    int32_t GetOutfitBonus() const;

    bool aimViewActive = false;
    int32_t level = 0;      // 0-based
    int32_t experience = 0; // within the level
    int32_t bonusXpPool = 0;
    int32_t maxHealthBonus = 0;
    int32_t energy = 0;
    int32_t maxEnergy = 0;
    int32_t energyRefillMs = 0;
    int32_t regenAccumMs = 0;  // since the last hit, at most the regeneration delay
    int64_t lastRegenTime = 0; // wall-clock seconds
    int32_t outfitParts[OutfitSlotCount] = {};
    WeaponDef* heldWeapon = nullptr; // the definition of the weapon in hand, or null
    Entity* currentInteraction = nullptr;
    Entity* interactionCandidate = nullptr;

    static inline int32_t typeIndex = 0;
};
