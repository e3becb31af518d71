/*
 * Builds one render pass from its XML element and prepares its shader program. Read checks the
 * version and hands over to ReadXml, which fills the parameter tables, render state, program and
 * detail distances section by section. Each uniform or sampler is resolved through the renderer
 * first, and the result decides which of the two tables receives it. BuildProgram then passes both
 * tables to the program, so it belongs after reading.
 */
#include "render/effects/ShaderPass.h"

#include "engine/core/XmlDocument.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/Renderer.h"
#include "render/effects/AttributeSemantics.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

// An absent attribute becomes empty text, which the number parsers accept without touching the
// default bound.
std::string AttributeText(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text ? text : "";
}

} // namespace

// The pass owns what the renderer creates here. The later steps check these pointers, so a null
// one skips its section.
ShaderPass::ShaderPass(Technique* owner, Renderer& driver, const PooledString& passName)
    : name(passName), technique(owner), renderer(driver),
      materialParameters(driver.CreateShaderParameters()),
      boundParameters(driver.CreateShaderParameters()), renderState(driver.CreateRenderState()),
      program(driver.CreateShaderProgram(owner)) {}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
ShaderPass::~ShaderPass() = default;

void ShaderPass::Read(const TiXmlElement* element) {
    if (!element) return;
    if (HasCurrentXmlVersion(element)) ReadXml(element);
}

// Does no version check and needs a non-null element; Read provides both.
void ShaderPass::ReadXml(const TiXmlElement* element) {
    // A missing name replaces the one given to the constructor with an empty one.
    name = PooledString(element->Attribute("name") ? element->Attribute("name") : "");
    const char* type = element->Attribute("type");
    fullScreen = type && CompareNoCase(type, "auto") == 0;

    // Without this element the pass draws to the default target; an element lacking "val" leaves
    // the target null.
    if (const TiXmlElement* target = element->FirstChildElement("rendertarget")) {
        const char* targetName = target->Attribute("val");
        renderTarget = targetName ? renderer.FindRenderTarget(PooledString(targetName)) : nullptr;
    } else {
        renderTarget = renderer.DefaultRenderTarget();
    }
    ReadUniforms(element->FirstChildElement("uniforms"));
    ReadAttributes(element->FirstChildElement("attributes"));
    ReadSamplers(element->FirstChildElement("samplers"));
    if (const TiXmlElement* state = element->FirstChildElement("renderstate"))
        if (renderState) renderState->ReadXml(state);
    if (const TiXmlElement* shader = element->FirstChildElement("shader")) ReadShader(shader);
    if (const TiXmlElement* lods = element->FirstChildElement("lods")) {
        for (const TiXmlElement* lod = lods->FirstChildElement("lod"); lod;
             lod = lod->NextSiblingElement("lod")) {
            const char* distance = lod->Attribute("distance");
            // A missing distance is stored as 0 rather than skipped, so later levels keep their
            // numbers.
            lodDistances.push_back(distance ? static_cast<float>(std::atof(distance)) : 0.0f);
        }
    }
}

void ShaderPass::ReadUniforms(const TiXmlElement* uniforms) {
    if (!uniforms || !materialParameters || !boundParameters) return;
    for (const TiXmlElement* var = uniforms->FirstChildElement("var"); var;
         var = var->NextSiblingElement("var")) {
        const char* uniformName = var->Attribute("name");
        if (!uniformName) continue; // nothing to find it by in the shader
        ShaderParamValue value;
        // The type must come before the text, because ParseText scans numbers by type and an
        // untyped value takes none.
        if (const char* type = var->Attribute("type")) value.SetTypeByName(type);
        if (const char* text = var->Attribute("val"))
            value.ParseText(&renderer, PooledString(text), AttributeText(var, "min"),
                            AttributeText(var, "max"));
        // Chosen only after parsing, which is what can turn the value into a semantic.
        ShaderParameters& table = value.isSemantic ? *boundParameters : *materialParameters;
        // The table stores a copy with the default range: "val" 3 with "max" 1 stays 3, and the
        // declared bounds go to uniformBounds.
        table.AddUniform(PooledString(uniformName), value);
    }
}

void ShaderPass::ReadAttributes(const TiXmlElement* attributes) {
    if (!attributes || !boundParameters) return;
    for (const TiXmlElement* var = attributes->FirstChildElement("var"); var;
         var = var->NextSiblingElement("var")) {
        const char* attributeName = var->Attribute("name");
        const char* stream = var->Attribute("val");
        // An attribute needs both its shader name and its stream; one without either is dropped.
        if (!attributeName || !stream) continue;
        ShaderAttribute record;
        ResolveAttributeSemantic(record, PooledString(stream));
        boundParameters->AddAttribute(PooledString(attributeName), record);
    }
}

void ShaderPass::ReadSamplers(const TiXmlElement* samplers) {
    if (!samplers || !materialParameters || !boundParameters) return;
    for (const TiXmlElement* var = samplers->FirstChildElement("var"); var;
         var = var->NextSiblingElement("var")) {
        const char* samplerName = var->Attribute("name");
        if (!samplerName) continue;
        ShaderSampler record;
        if (const char* source = var->Attribute("val"))
            renderer.ResolveParameter(record, PooledString(source));
        // A sampler with no "val" is never resolved, so it lands in the material table.
        ShaderParameters& table = record.resolved ? *boundParameters : *materialParameters;
        table.AddSampler(PooledString(samplerName), record);
    }
}

void ShaderPass::ReadShader(const TiXmlElement* shader) {
    // Replaces the constructor's program with a new one, which stays unread if the shader element
    // has another version.
    program.reset(renderer.CreateShaderProgram(technique));
    if (program && HasCurrentXmlVersion(shader)) program->ReadXml(shader);
}

void ShaderPass::BuildProgram() {
    if (!program) return;
    // The order of these two calls gives the tables their numbers, 0 for material and 1 for bound.
    program->AddParameters(materialParameters.get());
    program->AddParameters(boundParameters.get());
    program->Build();
}

int32_t ShaderPass::LodLevel(float distance) const {
    // With thresholds 10 and 50, distance 30 fails 50 but passes 10 and gives 1; 60 gives 2, and
    // exactly 10 gives 0. Going from the end, unsorted thresholds 50 and 10 give 2 for distance
    // 20.
    for (size_t i = lodDistances.size(); i > 0; --i) {
        if (distance > lodDistances[i - 1]) return static_cast<int32_t>(i);
    }
    return 0;
}
