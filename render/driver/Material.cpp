#include "render/driver/Material.h"

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/XmlDocument.h"
#include "render/driver/RenderState.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"

#include <string>
#include <string_view>

namespace {

// Semantics from this number on name no attribute stream and set no mask bit.
constexpr uint32_t AttributeMaskBits = 32;
constexpr uint32_t AttributeSemanticByte = 255;

// The pass's render state is copied into a block of the renderer; without a renderer the
// driver's own block keeps the per-pass containers complete.
std::unique_ptr<RenderStateBase> MakeRenderState() {
    RenderStateBase* state = RenderCreateRenderState();
    return std::unique_ptr<RenderStateBase>(state ? state : new RenderState());
}

uint32_t AttributeBits(const ShaderParameters* table) {
    uint32_t mask = 0;
    if (!table) return mask;
    for (const ShaderAttribute& attribute : table->attributes) {
        const uint32_t bit = attribute.semantic & AttributeSemanticByte;
        if (attribute.hasSlot && bit < AttributeMaskBits) mask |= 1u << bit;
    }
    return mask;
}

} // namespace

Material::Material() = default;

Material::~Material() = default;

void Material::SetTechniqueByName(const PooledString& fileName) {
    BindTechnique(TechniqueRegistry::GetInstance()->Load(fileName));
}

void Material::BindTechnique(Technique* newTechnique) {
    renderStates.clear();
    technique = newTechnique;
    attributeMask = 0;
    id = NoMaterialId;
    const uint32_t passCount = technique ? technique->GetPassCount() : 0;
    // Bindings survive a rebind to a technique with as many passes; values never do.
    if (passSamplers.size() != passCount) {
        passSamplers.clear();
        passSamplers.resize(passCount);
    }
    passValues.clear();
    passValues.resize(passCount);
    renderStates.resize(passCount);

    for (uint32_t p = 0; p < passCount; ++p) {
        const ShaderPass* pass = technique->GetPass(p);
        const ShaderParameters* table = pass->MaterialParameters();

        std::vector<ShaderParamValue>& values = passValues[p];
        values.resize(table ? table->uniformValues.size() : 0);
        for (size_t i = 0; i < values.size(); ++i) {
            if (table->uniformValues[i].hasSlot) values[i].Assign(table->uniformValues[i]);
        }

        renderStates[p] = MakeRenderState();
        if (pass->GetRenderState()) renderStates[p]->CopyFrom(*pass->GetRenderState());

        std::vector<MaterialParameter>& bindings = passSamplers[p];
        const size_t samplerCount = table ? table->samplers.size() : 0;
        // New bindings are default ones: they take the current default filter mode.
        if (bindings.size() != samplerCount) bindings.resize(samplerCount);
        for (size_t j = 0; j < samplerCount; ++j) bindings[j].name = table->samplerNames[j];

        attributeMask |= AttributeBits(table) | AttributeBits(pass->BoundParameters());
    }
}

void Material::CopyFrom(const Material& source) {
    if (this == &source) return;
    if (technique != source.technique) BindTechnique(source.technique);
    if (color != source.color) {
        color = source.color;
        id = NoMaterialId;
    }
    for (size_t p = 0; p < renderStates.size(); ++p) {
        id = NoMaterialId;
        std::vector<ShaderParamValue>& values = passValues[p];
        for (size_t i = 0; i < values.size(); ++i) values[i].Assign(source.passValues[p][i]);
        renderStates[p]->CopyFrom(*source.renderStates[p]);
        // Existing bindings keep their names; bindings added at the end start unnamed.
        passSamplers[p] = source.passSamplers[p];
    }
}

void Material::ReadXml(Stream* stream) {
    if (!stream) return;
    XmlDocument document;
    document.Parse(*stream);
    if (document.Error()) {
        LogPrintf("Material %s: not read (%s)", stream->GetName().c_str(), document.ErrorDesc());
        return;
    }
    // A file without its root, its technique element or the name binds nothing.
    const TiXmlElement* root = document.FirstChildElement("material");
    if (!root || !HasCurrentXmlVersion(root)) return;
    const TiXmlElement* element = root->FirstChildElement("technique");
    const char* name = element ? element->Attribute("val") : nullptr;
    if (!name) return;
    SetTechniqueByName(PooledString(name));
}
