#pragma once
// The base of the character definitions (NPCs, the player, vehicles): each takes the next
// index of the process-wide counter, which is reset before a level loads. It holds what every
// character of the definition shares: model, collision size, state machine, health, name texts
// and the death and surface effects.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "world/Entity.h"

#include <cstdint>
#include <vector>

// A remark a character makes in a situation (kind), replayed after a random delay.
struct RandomStateSound {
    PooledString label;
    int32_t minDelayMs = 0;
    int32_t maxDelayMs = 0;
    bool repeats = false;
    int32_t kind = 0; // 0 .. 8
    int32_t stateType = 0;
    int32_t action = 0;
    int32_t stateRow = 0;
};

class Actor;
class WeaponDef;
class WeaponHandler;

class CharacterDef : public Entity {
public:
    explicit CharacterDef(const LevelTypeDesc* typeRecord = nullptr)
        : Entity(typeRecord), definitionIndex(nextDefinitionIndex++) {}

    int32_t GetDefinitionIndex() const { return definitionIndex; }
    // Reads the definition's values once; a missing value keeps its default.
    void LoadProperties() override;
    // Gives the character the definition's model.
    virtual void ApplyToCharacter(Actor& actor, bool invulnerable) const;
    float GetMaxHealth() const { return maxHealth; }
    // The weapons of the "Weapon" list up to its first entry that names no weapon definition.
    int32_t GetWeaponCount() const { return int32_t(weapons.size()); }
    // One slot per weapon, each weapon in its slot, slot 0 in hand.
    void EquipWeapons(WeaponHandler& handler) const;

    PooledString modelName;
    float mass = 1.0f;
    // The collision body's size; all of it near 0 asks for the default size.
    Vec3 collisionVolumeScale;
    // The "State" pair: the state machine and the label of the first state.
    PooledString stateMachineName;
    PooledString initialStateLabel;
    float maxHealth = 0.0f;
    // 1 << (ImpactMaterial + 1) in 16 bits; 0 outside -1 .. 14.
    uint32_t impactMask = 0;
    // The text indices of the display names (-1 for a name the text table lacks).
    std::vector<int32_t> nameTextIds;
    bool isInvulnerable = false;
    bool hideOnDie = false;
    bool replaceModelByEffect = false;
    const Entity* hideOnDieEffect = nullptr;

    std::vector<RandomStateSound> randomStateSounds;
    // The effects of walking, running and landing on each ground surface, in the order Sand,
    // Snow, Water, Rock, Metal, Glass, Flesh, Wood, Ice, Grass, Gravel; null where none.
    static constexpr size_t SurfaceCount = 11;
    const Entity* walkEffects[SurfaceCount] = {};
    const Entity* runEffects[SurfaceCount] = {};
    const Entity* landEffects[SurfaceCount] = {};
    static int32_t NextDefinitionIndex() { return nextDefinitionIndex; }
    static void ResetDefinitionCounter() { nextDefinitionIndex = 0; }

protected:
    bool IsLoaded() const { return loaded; }
    // Only the definitions of characters that carry weapons read "Weapon".
    bool readsWeaponList = false;

private:
    void LoadWeaponList();

    std::vector<const WeaponDef*> weapons;
    bool loaded = false;
    int32_t definitionIndex;
    static inline int32_t nextDefinitionIndex = 0;
};
