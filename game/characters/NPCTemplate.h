#pragma once
// The look of a family of characters (type "NPCTemplate"): one model whose meshes carry
// numbered body and head variants under nodes named "..._BODY<k>..." and "..._HEAD<k>..."
// (k from 1), the materials to put on it (by material slot name with multiple materials), its
// scale and optionally its body parts. Each character made from it keeps one random body
// variant and, unless it is the player, one random head variant. Templates keep all their
// properties after loading.
#include "engine/core/PooledString.h"
#include "game/characters/BodyPartRecord.h"
#include "world/DecoSettings.h"
#include "world/Entity.h"

#include <cstdint>
#include <vector>

class Actor;
class ModelInstance;

class NPCTemplate : public Entity {
public:
    static constexpr int32_t VariantCount = 4;

    explicit NPCTemplate(const LevelTypeDesc* typeRecord = nullptr);
    ~NPCTemplate() override;

    // Switches property pruning off on every call; reads the keys once.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    // Model with one body (and head) variant, materials and scale onto the character.
    void ApplyToCharacter(Actor& actor);
    // Removes the meshes of every "_HEAD" node: true when a node matched.
    bool RemoveHeadMeshes(Actor& actor) const;
    const bool* GetBodyVariantFlags() const { return bodyVariants; }

    // The index of a random set flag among flags[0 .. count - 1]; -1 when none is set.
    static int32_t PickRandomVariant(const bool* flags, int32_t count);
    // Removes the meshes of every node whose name holds suffix but not suffix followed by
    // variant + 1 (letter case ignored).
    static void KeepVariantMeshes(ModelInstance& model, const char* suffix, int32_t variant);

    void ApplyBodyVariant(Actor& actor) const;
    void ApplyHeadVariant(Actor& actor) const;

    // The model, empty when its name is refused.
    PooledString modelName;
    bool bodyVariants[VariantCount] = {};
    bool headVariants[VariantCount] = {};
    // Null where a link names no material.
    MaterialList materials;
    // With multiple materials: the model material slot each entry of materials fills.
    std::vector<PooledString> materialSlotNames;
    bool partDetection = false;
    std::vector<BodyPartRecord> bodyParts;

private:
    bool loaded = false;
};
