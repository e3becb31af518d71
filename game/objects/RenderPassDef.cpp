/*
 * Copies the keys of a level object onto one pass of a material in three steps: shader values,
 * textures, then render state. ApplyToMaterial checks the pass index before the steps run, and the
 * texture and render state steps index the material without a check of their own, so they rely on
 * it. Values find their shader parameter by label, while textures go to samplers by position. A
 * step that changes the material also sets its id to NoMaterialId.
 */
#include "game/objects/RenderPassDef.h"

#include "render/driver/Material.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TextureManager.h"
#include "world/EntityProperty.h"

#include <algorithm>

namespace {

// Float values labelled so are percentages of the shader's shininess.
constexpr float ShininessScale = 100.0f;

// A parameter key of the pass and the shader type its values set.
struct ValueKey {
    const char* name;
    uint32_t type;
    uint32_t components;
};

// The component count says how many floats of the four-float buffer are clamped and set, so an
// entry of "Vec2Values" uses just the first two.
const ValueKey ValueKeys[] = {
    {"Values", ParamFloat, 1},
    {"Vec2Values", ParamVec2, 2},
    {"Vec3Values", ParamVec3, 3},
    {"Vec4Values", ParamVec4, 4},
};

const PooledString& UnusedName() {
    static const PooledString name("unused");
    return name;
}

const PooledString& NoTextureName() {
    static const PooledString name("- None -");
    return name;
}

// Sets the user parameter named label of the pass to the components, clamped into the bounds
// the technique declares. Labels the pass does not declare, and values of another shape than
// the parameter's, set nothing.
void SetUserParameter(Material& material, uint32_t pass, const ShaderParameters& table,
                      const PooledString& label, const ValueKey& key, const float* components) {
    const auto found = table.uniformIndex.find(label);
    if (found == table.uniformIndex.end()) return;
    const size_t index = size_t(found->second);
    // The index comes from the shader's table but is also used on the material's own value list,
    // so it has to fit both.
    if (index >= table.uniformValues.size() || index >= material.passValues[pass].size()) return;
    const ShaderParamValue& declared = table.uniformValues[index];
    if (declared.isSemantic || declared.Type() != key.type || index >= table.uniformBounds.size())
        return;
    const DeclaredBounds& bounds = table.uniformBounds[index];
    // Reached only after the checks above pass, so a rejected label leaves the material's id as it
    // was.
    material.id = NoMaterialId;
    ShaderParamValue& value = material.passValues[pass][index];
    float clamped[4] = {};
    // With bounds 0 to 1, a component of 1.5 becomes 1 and one of -0.2 becomes 0. Components past
    // the count stay 0.
    for (uint32_t c = 0; c < key.components; ++c)
        clamped[c] = std::min(std::max(components[c], bounds.min[c]), bounds.max[c]);
    // The vector setters count the change themselves.
    switch (key.type) {
    case ParamFloat:
        value.SetType(ParamFloat);
        value.SetRawFloat(clamped[0]);
        ++value.changeCount;
        break;
    case ParamVec2:
        value.SetVec2(clamped[0], clamped[1]);
        break;
    case ParamVec3:
        value.SetVec3(clamped[0], clamped[1], clamped[2]);
        break;
    default:
        value.SetVec4(clamped[0], clamped[1], clamped[2], clamped[3]);
        break;
    }
}

void ApplyValues(const Entity& passObject, Material& material, uint32_t pass) {
    const Technique* technique = material.GetTechnique();
    const ShaderPass* shaderPass = technique ? technique->GetPass(pass) : nullptr;
    const ShaderParameters* table = shaderPass ? shaderPass->MaterialParameters() : nullptr;
    if (!table || table->uniformValues.empty() || pass >= material.passValues.size()) return;
    for (const ValueKey& key : ValueKeys) {
        const EntityProperty* property = passObject.FindProperty(key.name);
        if (!property) continue;
        for (uint32_t i = 0; i < property->GetCount(); ++i) {
            const PooledString* label = property->GetLabel(i);
            // An entry without a usable label is skipped alone; the entries after it are still
            // applied.
            if (!label || label->IsEmpty() || label->Length() == 0 || *label == UnusedName())
                continue;
            float components[4] = {};
            if (key.type == ParamFloat) {
                const PropertyScalar* scalar = property->GetType() == EntityPropertyType::Float
                                                   ? property->GetScalar(i)
                                                   : nullptr;
                if (!scalar) continue;
                static const PooledString shininess("Shininess");
                // A stored "Shininess" of 0.25 becomes 25 here, before the clamp, so the declared
                // bounds apply to the scaled number.
                components[0] = *label == shininess ? scalar->f * ShininessScale : scalar->f;
            } else {
                const PropertyVector* vector = property->GetVector(i);
                if (!vector) continue;
                // All four floats are copied whatever the key; the component count decides later
                // how many are read.
                std::copy(vector->v, vector->v + 4, components);
            }
            SetUserParameter(material, pass, *table, *label, key, components);
        }
    }
}

void ApplyTextures(const Entity& passObject, Material& material, std::vector<PooledString>& names,
                   uint32_t pass) {
    // Cleared before the lookup, so a pass without "Textures" gives an empty list and not the
    // names of a pass handled earlier.
    names.clear();
    static const PooledString texturesName("Textures");
    const EntityProperty* property = passObject.FindProperty(texturesName);
    if (!property) return;
    std::vector<MaterialParameter>& samplers = material.passSamplers[pass];
    // Surplus names or samplers are ignored: with three samplers and five names, three names are
    // read and returned.
    const uint32_t count = std::min<uint32_t>(uint32_t(samplers.size()), property->GetCount());
    TextureManager* textures = TextureManager::GetInstance();
    for (uint32_t i = 0; i < count; ++i) {
        PooledString name;
        passObject.GetStringProperty(texturesName, name, i);
        // The name is stored even when no texture follows from it, so that names[i] keeps matching
        // sampler i.
        names.push_back(name);
        // Skipping leaves the sampler with the texture it already has.
        if (name.IsEmpty() || name.Length() == 0 || name == NoTextureName() ||
            name == UnusedName() || !textures)
            continue;
        if (TextureBase* texture = textures->GetTexture(name)) {
            material.id = NoMaterialId;
            samplers[i].SetTexture(texture);
        }
    }
}

void ApplyRenderState(const Entity& passObject, Material& material, uint32_t pass) {
    RenderStateBase* state = material.GetRenderState(pass);
    PooledString blending;
    passObject.GetStringProperty(PooledString("Blending"), blending);
    ApplyBlendMode(*state, blending.c_str());
    bool doubleFace = false;
    passObject.GetBoolProperty(PooledString("DoubleFace"), doubleFace);
    // The key speaks of drawing both faces and the flag of culling, hence the negation: a true
    // "DoubleFace" turns culling off.
    state->SetFlag(RenderStateBase::Culling, !doubleFace);
    state->key = -1;
    // Unlike the other two steps, this one resets the id on every call, whatever keys the pass
    // object has.
    material.id = NoMaterialId;
}

} // namespace

const PooledString* RenderPassDef::GetTypeName() const {
    static const PooledString name("renderpass");
    return &name;
}

void RenderPassDef::ApplyToMaterial(Entity& pass, Material& material,
                                    std::vector<PooledString>& names, uint32_t index) {
    // Loading comes first because the three steps read the pass object's properties. It also
    // happens for an index the material lacks, in which case names keeps its old content.
    pass.LoadProperties();
    if (index >= material.GetPassCount()) return;
    ApplyValues(pass, material, index);
    ApplyTextures(pass, material, names, index);
    ApplyRenderState(pass, material, index);
}
