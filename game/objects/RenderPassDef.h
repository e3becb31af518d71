#pragma once
// A render pass definition of the level (type "renderpass"): embedded in a material
// definition's "Passes", it sets one pass of the material: its user shader parameters, its
// textures, its blending and whether both faces are drawn.
#include "world/Entity.h"

#include <cstdint>
#include <vector>

class Material;

class RenderPassDef : public Entity {
public:
    explicit RenderPassDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    const PooledString* GetTypeName() const override;

    // Loads the pass object and applies its keys to pass index of the material; names receives
    // the pass's texture names, one per sampler the pass has. A pass the material lacks is left
    // alone.
    static void ApplyToMaterial(Entity& pass, Material& material, std::vector<PooledString>& names,
                                uint32_t index);
};
