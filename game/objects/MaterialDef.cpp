/*
 * Sets the material's technique by name, then applies the nested render passes to it and keeps
 * each pass's texture names under the pass index. The technique has to come first, because its
 * pass count bounds the loop over the passes.
 */
#include "game/objects/MaterialDef.h"

#include "game/objects/RenderPassDef.h"
#include "world/EntityProperty.h"

void MaterialDef::LoadProperties() {
    Entity::LoadProperties();
    // A device that needs another character technique gets it from the technique registry.
    PooledString shader;
    GetStringProperty(PooledString("Shader"), shader);
    material.SetTechniqueByName(shader);
    const EntityProperty* passes = FindProperty("Passes");
    if (!passes) return;
    const uint32_t count = passes->GetCount();
    passTextureNames.clear();
    passTextureNames.resize(count);
    // Passes beyond the technique's have nothing to set and are skipped.
    for (uint32_t j = 0; j < count && j < material.GetPassCount(); ++j) {
        Entity* pass = passes->GetObject(j);
        // A null entry ends the loop, so the passes after it keep empty name lists.
        if (!pass) break;
        RenderPassDef::ApplyToMaterial(*pass, material, passTextureNames[j], j);
    }
}

const PooledString* MaterialDef::GetTypeName() const {
    static const PooledString name("material");
    return &name;
}

const std::vector<PooledString>& MaterialDef::GetPassTextureNames(uint32_t pass) const {
    static const std::vector<PooledString> none;
    return pass < passTextureNames.size() ? passTextureNames[pass] : none;
}

void MaterialDef::SetPassTextureNames(uint32_t pass, std::vector<PooledString> names) {
    // Setting pass 3 on an empty table makes four entries, with 0 to 2 left empty.
    if (pass >= passTextureNames.size()) passTextureNames.resize(size_t(pass) + 1);
    passTextureNames[pass] = std::move(names);
}
