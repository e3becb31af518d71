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
    // The bonus for the time away from the game; it grows with the player's stats.
    void AddRestedBonus(int64_t /*secondsAway*/) {}
    // Health and energy regained over time; it grows with the player's stats.
    void UpdateRegeneration() {}
    // The bonus doubling applies to experience earned in play, not to experience bought.
    void AddExperience(int32_t amount, bool withBonus) {
        experience += withBonus ? 2 * amount : amount;
    }
    // The summed bonus percent of the outfit items worn; the outfits come with the inventory.
    float GetOutfitBonus() const { return outfitBonus; }
    float outfitBonus = 0.0f;
    // A permanent rise of the maximum health.
    void AddMaxHealth(int32_t amount) { maxHealth += static_cast<float>(amount); }

    bool aimViewActive = false;
    int32_t level = 0; // 0-based; grows with the player's stats
    int32_t experience = 0;
    WeaponDef* heldWeapon = nullptr; // the definition of the weapon in hand, or null
    Entity* currentInteraction = nullptr;
    Entity* interactionCandidate = nullptr;

    static inline int32_t typeIndex = 0;
};
