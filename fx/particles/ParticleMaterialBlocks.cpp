/*
 * Reads the material settings of a particle definition and applies them to a Material: a technique
 * name, a pass count, then four blocks per pass for parameters, textures, blend and double face.
 * The technique is set first because it decides how many passes there are and which parameters
 * each one offers. All four blocks of a pass are read before any is applied, so settings that
 * cannot be used are skipped without losing the place in the data. Changing a setting also resets
 * the material's id, which stood for the earlier settings.
 */
#include "fx/particles/ParticleMaterialBlocks.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "render/driver/Material.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TextureManager.h"
#include "world/EntityProperty.h"

#include <algorithm>
#include <cmath>

namespace ps {
namespace {

// The string a value carries: the second string index of the kinds that hold one.
const PooledString* CarriedName(const EntityProperty& block, uint32_t index) {
    // A value without a pair gives null, which the callers treat as no name given.
    const PropertyPair* pair = block.GetPair(index);
    return pair ? pair->label[1] : nullptr;
}

// On false, out keeps the value the caller gave it; BindDoubleFace relies on this for its default.
bool CarriedNumber(const EntityProperty& block, uint32_t index, float& out) {
    if (block.GetType() != EntityPropertyType::Float) return false;
    const PropertyScalar* scalar = block.GetScalar(index);
    if (!scalar) return false;
    out = scalar->f;
    return true;
}

// Names that leave a sampler without a new texture.
bool IsNoTexture(const PooledString& name) {
    static const PooledString Unused("unused");
    static const PooledString None("- None -");
    return name == PooledString::Empty || name == Unused || name == None;
}

// Each value names a material parameter of the pass by its label and holds a float, clamped to
// the parameter's range; names the pass does not offer, and values of other kinds, are ignored.
void BindParameters(const EntityProperty& block, Material& material, uint32_t pass) {
    const Technique* technique = material.GetTechnique();
    const ShaderPass* shaderPass = technique ? technique->GetPass(pass) : nullptr;
    const ShaderParameters* parameters = shaderPass ? shaderPass->MaterialParameters() : nullptr;
    if (!parameters) return;
    // The pass must be below the material's pass count, since the index is not checked here;
    // ReadMaterialBlocks skips higher passes before calling.
    std::vector<ShaderParamValue>& values = material.passValues[pass];
    for (uint32_t k = 0; k < block.GetCount(); ++k) {
        const PooledString* label = block.GetLabel(k);
        float number = 0.0f;
        if (!label || !CarriedNumber(block, k, number)) continue;
        const auto found = parameters->uniformIndex.find(*label);
        // The index comes from the shader's table and the values from the material, so it is
        // checked against both ends before use.
        if (found == parameters->uniformIndex.end() || found->second < 0 ||
            static_cast<size_t>(found->second) >= values.size())
            continue;
        ShaderParamValue& value = values[static_cast<size_t>(found->second)];
        if (value.isSemantic || value.Type() != ParamFloat) continue;
        // Has to come before the clamp: NaN compares false with both bounds and would pass through
        // std::clamp unchanged. Infinities are refused here too, not clamped.
        if (!std::isfinite(number)) {
            LogPrintf("particle material: \"%s\" of pass %u is not a number", label->c_str(), pass);
            continue;
        }
        // std::clamp wants its bounds in order.
        const float low = std::min(value.FloatMin(), value.FloatMax());
        const float high = std::max(value.FloatMin(), value.FloatMax());
        // A range given as 5 to 0 is used as 0 to 5, so 7 becomes 5.
        value.SetRawFloat(std::clamp(number, low, high));
        ++value.changeCount;
        material.id = NoMaterialId;
    }
}

void BindTextures(const EntityProperty& block, Material& material, uint32_t pass) {
    std::vector<MaterialParameter>& samplers = material.passSamplers[pass];
    // The position in the block is the sampler number, and skipped names still use up theirs: with
    // "unused" first and a texture name second, only sampler 1 changes.
    for (uint32_t k = 0; k < block.GetCount(); ++k) {
        const PooledString* name = CarriedName(block, k);
        if (!name || IsNoTexture(*name)) continue;
        if (k >= samplers.size()) {
            LogPrintf("particle material: pass %u has no sampler %u for \"%s\"", pass, k,
                      name->c_str());
            continue;
        }
        TextureManager* textures = TextureManager::GetInstance();
        samplers[k].SetTexture(textures ? textures->GetTexture(*name, -1) : nullptr);
        material.id = NoMaterialId;
    }
}

void BindBlend(const EntityProperty& block, Material& material, uint32_t pass) {
    const PooledString* name = CarriedName(block, 0);
    // Called even when the block carries no name, in which case the mode passed is null.
    ApplyBlendMode(*material.GetRenderState(pass), name ? name->c_str() : nullptr);
    material.id = NoMaterialId;
}

void BindDoubleFace(const EntityProperty& block, Material& material, uint32_t pass) {
    float value = 0.0f;
    // The result can be ignored: if the block holds no float, value stays 0 and the pass is
    // one-sided. A value of 0.9 keeps culling on, 1.0 turns it off, and NaN counts as one-sided.
    CarriedNumber(block, 0, value);
    // Truncated to unsigned: anything below 1, negatives included, stays one-sided.
    const bool oneSided = !(value >= 1.0f);
    RenderStateBase& state = *material.GetRenderState(pass);
    state.SetFlag(RenderStateBase::Culling, oneSided);
    // The key is reset along with the flag because it belonged to the state before the change.
    state.key = -1;
    material.id = NoMaterialId;
}

} // namespace

// A false result can leave the material partly changed, since the technique and the passes already
// read stay applied.
bool ReadMaterialBlocks(DataReader& in, Material& material) {
    EntityProperty technique;
    if (!technique.ReadValuesOnly(in)) return false;
    if (const PooledString* name = CarriedName(technique, 0)) material.SetTechniqueByName(*name);
    uint16_t passCount = 0;
    if (!in.U16(passCount)) return false;
    if (passCount > material.GetPassCount()) {
        LogPrintf("particle material: %u passes for a technique of %u; the rest are ignored",
                  passCount, material.GetPassCount());
    }
    for (uint32_t pass = 0; pass < passCount; ++pass) {
        // Declared inside the loop so that no values carry over from the pass before.
        EntityProperty parameters, textures, blend, doubleFace;
        if (!parameters.ReadValuesOnly(in) || !textures.ReadValuesOnly(in) ||
            !blend.ReadValuesOnly(in) || !doubleFace.ReadValuesOnly(in))
            return false;
        // The blocks of a surplus pass are read and then dropped. With 3 passes for a technique of
        // 2, the third is still consumed, so whatever follows is read from the right place.
        if (pass >= material.GetPassCount()) continue;
        BindParameters(parameters, material, pass);
        BindTextures(textures, material, pass);
        BindBlend(blend, material, pass);
        BindDoubleFace(doubleFace, material, pass);
    }
    return true;
}

} // namespace ps
