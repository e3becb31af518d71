/*
 * Builds one GL program for a shader pass and keeps, for the parameters of its tables, where the
 * linker put them. Build first registers the tables as slots, then compiles and links, and at last
 * walks those slots to fill in locations and texture units. Uniform calls act on the current
 * program, so they come only after the link has succeeded and the program is current. The GL names
 * belong to the context generation noted in Build, which the destructor compares before it deletes
 * them.
 */
#include "render/effects/CompiledProgram.h"

#include "engine/core/Log.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GpuStateCache.h"

#include <cstdio>
#include <vector>

CompiledProgram::~CompiledProgram() {
    // Names of a context that is gone may name other objects of the current one.
    if (generation != GpuStateCache::Generation()) return;
    if (program) {
        GLApi::DeleteProgram(program);
        // GL may give a deleted program's number to a later one, so the cache has to drop the
        // number together with the program.
        GpuStateCache::ForgetProgram(program);
    }
    if (vertexShader) GLApi::DeleteShader(vertexShader);
    if (fragmentShader) GLApi::DeleteShader(fragmentShader);
}

void CompiledProgram::RegisterParameters(ShaderParameters& table) {
    for (size_t i = 0; i < table.attributes.size(); ++i) {
        ShaderAttribute& record = table.attributes[i];
        // The slot number is written before the record is copied, so the copy in the slot carries
        // it too. Slots run on across tables: after a first table with 3 attributes, the next
        // table's first attribute gets slot 3.
        record.hasSlot = true;
        record.slot = static_cast<uint32_t>(attributeSlots.size());
        attributeSlots.push_back({table.attributeNames[i], record});
    }
    for (size_t i = 0; i < table.uniformValues.size(); ++i) {
        ShaderParamValue& value = table.uniformValues[i];
        value.hasSlot = true;
        value.slot = static_cast<uint32_t>(uniformSlots.size());
        uniformSlots.push_back({table.uniformNames[i], value});
    }
    for (size_t i = 0; i < table.samplers.size(); ++i) {
        ShaderSampler& record = table.samplers[i];
        record.hasSlot = true;
        record.slot = static_cast<uint32_t>(samplerSlots.size());
        samplerSlots.push_back({table.samplerNames[i], record});
    }
}

void CompiledProgram::BindAttributeLocations(const std::vector<ShaderParameters*>& tables) const {
    for (const ShaderParameters* table : tables) {
        for (size_t i = 0; i < table->attributeNames.size(); ++i) {
            // A binding takes effect at the next link, so this has to run before LinkProgram.
            GLApi::BindAttribLocation(program, static_cast<GLuint>(i),
                                      table->attributeNames[i].c_str());
        }
    }
}

// Writes to whichever program is current, so the caller has to make the right one current first.
void UploadUniformValue(GLint location, const ShaderParamValue& value) {
    const float* floats = value.Floats();
    switch (value.Type()) {
    case ParamInt:
        GLApi::Uniform1i(location, value.IntValue());
        break;
    case ParamFloat:
        GLApi::Uniform1f(location, value.FloatValue());
        break;
    case ParamMatrix:
        GLApi::UniformMatrix4fv(location, 1, GL_FALSE, floats);
        break;
    case ParamVec2:
        GLApi::Uniform2fv(location, 1, floats);
        break;
    case ParamVec3:
        GLApi::Uniform3fv(location, 1, floats);
        break;
    case ParamVec4:
        GLApi::Uniform4fv(location, 1, floats);
        break;
    default:
        break;
    }
}

void CompiledProgram::FindUniforms() {
    for (UniformSlot& slot : uniformSlots) {
        slot.location = GLApi::GetUniformLocation(program, slot.name.c_str());
        // GL gives -1 for a name the linked program does not use. The slot stays in the list all
        // the same, since removing it would shift the slot numbers noted in the tables.
        slot.present = slot.location >= 0;
        if (slot.present) UploadUniformValue(slot.location, slot.value);
    }
}

void CompiledProgram::AssignSamplerUnits() {
    GLint unit = 0;
    for (SamplerSlot& slot : samplerSlots) {
        slot.location = GLApi::GetUniformLocation(program, slot.name.c_str());
        slot.present = slot.location >= 0;
        if (!slot.present) continue;
        // A sampler the program lacks takes no unit: with the second of three missing, the others
        // get units 0 and 1, and samplerUnits ends at 2.
        slot.unit = unit++;
        GLApi::Uniform1i(slot.location, slot.unit);
    }
    samplerUnits = static_cast<uint32_t>(unit);
}

void CompiledProgram::FindAttributeLocations() {
    for (AttributeSlot& slot : attributeSlots) {
        // Asked after the link, because an attribute the shaders do not use has no location even
        // when one was bound for it.
        slot.location = GLApi::GetAttribLocation(program, slot.name.c_str());
        slot.found = slot.location >= 0;
    }
}

bool CompiledProgram::Build(GLES2Renderer& renderer, const std::string& vertexSource,
                            const std::string& fragmentSource,
                            const std::vector<ShaderParameters*>& tables) {
    for (ShaderParameters* table : tables) RegisterParameters(*table);
    // Noted before the first GL object is made, so that the destructor can also release what a
    // failed link leaves in the members.
    generation = GpuStateCache::Generation();
    vertexShader = renderer.CompileVertexShader(vertexSource);
    fragmentShader = renderer.CompileFragmentShader(fragmentSource);
    program = GLApi::CreateProgram();
    // A shader that failed to compile is 0: nothing to attach, and the link then fails.
    if (vertexShader) GLApi::AttachShader(program, vertexShader);
    if (fragmentShader) GLApi::AttachShader(program, fragmentShader);
    BindAttributeLocations(tables);
    GLApi::LinkProgram(program);
    GLint status = 0;
    GLApi::GetProgramiv(program, GL_LINK_STATUS, &status);
    linked = status != 0;
    if (!linked) {
        GLint length = 0;
        GLApi::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the buffer non-empty and zero-terminated even when GL reports a log
        // length of 0.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        GLApi::GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogStdoutPrintf("%s", log.data());
        LogPrintf("CompiledProgram: program %u did not link", program);
        return false;
    }
    // The uploads need the program current; the state cache must know it is.
    GpuStateCache::UseProgram(program);
    FindUniforms();
    AssignSamplerUnits();
    FindAttributeLocations();
    return true;
}
