/*
 * Puts level material definitions on the materials of a model instance and fills the samplers they
 * leave empty from the texture names stored with the model. The three Apply functions and the
 * preload all end in one of two per-material functions, SetSubmeshMaterial or LoadSubmeshTextures.
 * Both choose a model texture through ModelTexture, so preloading picks the same one that applying
 * would assign.
 */
#include "scene/models/ModelMaterials.h"

#include "render/driver/Material.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"
#include "scene/models/MaterialSource.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelInstance.h"

#include <array>
#include <functional>

namespace {

constexpr std::array<const char*, 12> MapKindNames{
    "<Diffuse>",   "<Ambient>", "<Bump>",      "<SpecularCol>", "<SpecularLvl>", "<Glossiness>",
    "<SelfIllum>", "<Opacity>", "<FilterCol>", "<Reflection>",  "<Refraction>",  "<Displacement>"};

// Built on the first call and kept, so later lookups compare ready pooled strings instead of
// making twelve new ones.
const std::array<PooledString, MapKindNames.size()>& MapKinds() {
    static const auto kinds = [] {
        std::array<PooledString, MapKindNames.size()> names;
        for (size_t i = 0; i < names.size(); ++i) names[i] = PooledString(MapKindNames[i]);
        return names;
    }();
    return kinds;
}

// The model's entry for the instance's material i, or null.
const ModelMaterialEntry* Entry(const ModelInstance& instance, uint32_t i) {
    const ModelData* model = instance.GetModel();
    // Both counts are checked, because callers go on to dereference the instance's material i as
    // soon as an entry comes back.
    if (!model || i >= model->materials.size() || i >= instance.GetMaterialCount()) return nullptr;
    return model->materials[i].get();
}

// The model texture a sampler would take, or null.
TextureBase* ModelTexture(const ModelMaterialEntry& entry, const MaterialSource& def, uint32_t pass,
                          uint32_t j) {
    const std::vector<PooledString>& names = def.GetPassTextureNames(pass);
    // A sampler past the end of the pass's name list falls back to its position. An index past the
    // model's texture names gives null, and the sampler then stays without a texture.
    const uint32_t k = MapKindIndex(j < names.size() ? names[j] : PooledString::Empty, j);
    if (k >= entry.textureNames.size()) return nullptr;
    return TextureManager::GetInstance()->GetTexture(entry.textureNames[k], -1);
}

void LoadIfNeeded(TextureBase* texture) {
    if (texture && !texture->IsLoaded()) texture->Load();
}

// Calls apply for the materials that get a definition. With 3 materials, a single definition
// reaches all 3, two reach materials 0 and 1 and leave 2 as it was, and of five the last three are
// ignored. Null definitions are passed on, and apply skips them.
void Distribute(ModelInstance* instance, uint32_t count,
                const std::function<const MaterialSource*(uint32_t)>& at,
                void (*apply)(ModelInstance&, uint32_t, const MaterialSource*)) {
    if (!instance || count == 0) return;
    const uint32_t materials = instance->GetMaterialCount();
    for (uint32_t k = 0; k < materials && (count == 1 || k < count); ++k)
        apply(*instance, k, at(count == 1 ? 0 : k));
}

} // namespace

// "<Bump>" gives 2 wherever the sampler stands; a name outside the table at position 5 gives 5.
uint32_t MapKindIndex(const PooledString& samplerName, uint32_t j) {
    const auto& kinds = MapKinds();
    for (uint32_t k = 0; k < kinds.size(); ++k)
        if (kinds[k] == samplerName) return k;
    return j;
}

void SetSubmeshMaterial(ModelInstance& instance, uint32_t i, const MaterialSource* def) {
    const ModelMaterialEntry* entry = Entry(instance, i);
    if (!def || !entry) return;
    Material& material = *instance.GetMaterial(i);
    // The copy replaces the instance's whole material, so it must come before the loop, which then
    // sees only the textures the definition brought along.
    material.CopyFrom(def->GetMaterial());
    for (uint32_t pass = 0; pass < material.passSamplers.size(); ++pass) {
        std::vector<MaterialParameter>& samplers = material.passSamplers[pass];
        for (uint32_t j = 0; j < samplers.size(); ++j) {
            material.id = NoMaterialId;
            // The definition's own texture wins over the model's.
            if (samplers[j].texture) continue;
            if (TextureBase* texture = ModelTexture(*entry, *def, pass, j))
                samplers[j].SetTexture(texture);
        }
    }
}

// Looks at the material the instance holds now; the definition only supplies the sampler names for
// empty slots. Nothing is assigned to the samplers here.
void LoadSubmeshTextures(ModelInstance& instance, uint32_t i, const MaterialSource* def) {
    const ModelMaterialEntry* entry = Entry(instance, i);
    if (!def || !entry) return;
    Material& material = *instance.GetMaterial(i);
    for (uint32_t pass = 0; pass < material.passSamplers.size(); ++pass) {
        const std::vector<MaterialParameter>& samplers = material.passSamplers[pass];
        for (uint32_t j = 0; j < samplers.size(); ++j) {
            material.id = NoMaterialId;
            // The texture is looked up again by name, so the one loaded is the manager's current
            // one for that name.
            if (const TextureBase* own = samplers[j].texture)
                LoadIfNeeded(TextureManager::GetInstance()->GetTexture(own->GetName(), -1));
            else
                LoadIfNeeded(ModelTexture(*entry, *def, pass, j));
        }
    }
}

void ApplyMaterialToAll(ModelInstance& instance, const MaterialSource* def) {
    for (uint32_t i = 0; i < instance.GetMaterialCount(); ++i) SetSubmeshMaterial(instance, i, def);
}

void ApplyMaterialList(ModelInstance* instance, const std::vector<MaterialSource*>& list) {
    Distribute(
        instance, uint32_t(list.size()), [&](uint32_t k) { return list[k]; }, SetSubmeshMaterial);
}

void ApplyMaterialArray(ModelInstance* instance, MaterialSource* const* array, uint32_t count) {
    if (!array) return;
    Distribute(
        instance, count, [&](uint32_t k) { return array[k]; }, SetSubmeshMaterial);
}

void PreloadMaterialTextures(ModelInstance* instance, const std::vector<MaterialSource*>& list) {
    Distribute(
        instance, uint32_t(list.size()), [&](uint32_t k) { return list[k]; }, LoadSubmeshTextures);
}
