#pragma once
// The base of the character definitions (NPCs, the player, vehicles): each takes the next
// index of the process-wide counter, which is reset before a level loads. It holds what every
// character of the definition shares: model (its own, or an NPC template's), materials,
// collision size, state machine, health, name texts, speeds, the death and surface effects,
// random state sounds, loot, body parts and weapons. Every value a reader needs is copied into
// fields once, because the entity may drop its properties after loading.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "game/characters/BodyPartRecord.h"
#include "world/DecoSettings.h"
#include "world/Entity.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// A remark a character makes in a situation (kind), replayed after a random delay.
struct RandomStateSound {
    PooledString label;
    int32_t minDelayMs = 0;
    int32_t maxDelayMs = 0;
    bool repeats = false;
    int32_t kind = 0; // 0 .. 8
    int32_t stateType = 0;
    // The action within the state types 0, 1, 2 and 10; 0 for the others.
    int32_t action = 0;
    // The index of the named state in its machine; -1 without one.
    int32_t stateRow = -1;
};

class Actor;
class ItemLoot;
class MaterialSource;
class NPCTemplate;
class WeaponDef;
class WeaponHandler;

class CharacterDef : public Entity {
public:
    // The ground surfaces, in the order of the effect arrays.
    static constexpr size_t SurfaceCount = 11;
    static const char* const SurfaceNames[SurfaceCount];
    // The impact materials a definition may name; outside them the mask is 0.
    static constexpr int32_t FirstImpactMaterial = -1;
    static constexpr int32_t LastImpactMaterial = 14;

    explicit CharacterDef(const LevelTypeDesc* typeRecord = nullptr);
    ~CharacterDef() override;

    int32_t GetDefinitionIndex() const { return definitionIndex; }
    // Reads the definition's values once; a missing value keeps its default.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    // Gives the character the definition's (or the template's) model, materials, scale and
    // model settings.
    virtual void ApplyToCharacter(Actor& actor) const;
    // The character died of a head shot: true when head meshes were removed.
    virtual bool OnHeadShot(Actor& actor) const;
    virtual int32_t GetGender() const { return 0; }
    virtual float GetMaxHealth() const { return maxHealth; }
    virtual float GetDamageMultiplier() const { return 1.0f; }

    // The weapons of the "Weapon" list up to its first entry that names no weapon definition.
    int32_t GetWeaponCount() const;
    // Null outside 0 .. count - 1.
    const WeaponDef* GetWeapon(int32_t index) const;
    // One slot per weapon, each weapon in its slot, slot 0 in hand.
    void EquipWeapons(WeaponHandler& handler) const;

    // The impact mask of an "ImpactMaterial" value: 1 << (value + 1) for -1 .. 14, else 0.
    static uint32_t ImpactMaskOf(int32_t material);

    // The model of a definition without a template; empty when its name is refused.
    PooledString modelName;
    // The blob shadow's model ("Shadow"; empty or "None" in any case for none) and the material
    // entity whose material goes into all its slots ("ShadowMaterial"; null for the model's own;
    // a link to anything but a material counts as none).
    PooledString shadowName;
    const MaterialSource* shadowMaterial = nullptr;
    int32_t animationSpeedPercent = 0;
    bool animationLoop = false;
    // The materials of a definition without a template, in list order; null where a link
    // names no material.
    MaterialList materials;
    // The template the look comes from, or null.
    NPCTemplate* npcTemplate = nullptr;

    float mass = 1.0f;
    // The collision body's size; all of it near 0 asks for the default size.
    Vec3 collisionVolumeScale;
    // The "State" pair: the state machine and the label of the first state.
    PooledString stateMachineName;
    PooledString initialStateLabel;
    // "Health"; GetMaxHealth gives it (scaled by the subclasses).
    float maxHealth = 0.0f;
    // 1 << (ImpactMaterial + 1) in 16 bits; 0 outside -1 .. 14.
    uint32_t impactMask = 0;
    // The text indices of the display names (-1 for a name the text table lacks).
    std::vector<int32_t> nameTextIds;
    float walkSpeedFactor = 0.0f;
    float runSpeed = 0.0f;
    float turnSpeed = 0.0f;
    // The share of the way to a wanted facing that one step's slerp takes: the turn speed held
    // to 0 .. 1, since a larger share overshoots the facing and leaves the rotation a stretched,
    // non-unit quaternion that scales the whole skeleton.
    float TurnShare() const { return std::clamp(turnSpeed, 0.0f, 1.0f); }
    bool isInvulnerable = false;
    bool hideOnDie = false;
    bool replaceModelByEffect = false;
    const Entity* hideOnDieEffect = nullptr;

    std::vector<RandomStateSound> randomStateSounds;
    // The effects of walking, running and landing on each ground surface, in the order Sand,
    // Snow, Water, Rock, Metal, Glass, Flesh, Wood, Ice, Grass, Gravel; null where none.
    const Entity* walkEffects[SurfaceCount] = {};
    const Entity* runEffects[SurfaceCount] = {};
    const Entity* landEffects[SurfaceCount] = {};
    // Copies of the loot entries, owned.
    std::vector<std::unique_ptr<ItemLoot>> loot;
    bool partDetection = false;
    // The hit volumes: the template's, replaced by the definition's own list when it has one.
    std::vector<BodyPartRecord> bodyParts;

    static int32_t NextDefinitionIndex() { return nextDefinitionIndex; }
    static void ResetDefinitionCounter() { nextDefinitionIndex = 0; }

protected:
    // Reads "Weapon" (the NPC and player loaders call it where their keys place it).
    void LoadWeaponList();
    bool loaded = false;

private:
    // The model and materials, or the template; false when loading ends there.
    bool ReadLook();
    void ReadRandomStateSounds();
    void ReadLoot();
    void ReadBodyPartList();

    std::vector<const WeaponDef*> weapons;
    int32_t definitionIndex;
    static inline int32_t nextDefinitionIndex = 0;
};
