#include "render/effects/CompiledProgram.h"

#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GpuStateCache.h"

#include <cstdio>
#include <vector>

CompiledProgram::~CompiledProgram() {
    // Names of a context that is gone may name other objects of the current one.
    if (generation != GpuStateCache::Generation()) return;
    if (program) GLApi::DeleteProgram(program);
    if (vertexShader) GLApi::DeleteShader(vertexShader);
    if (fragmentShader) GLApi::DeleteShader(fragmentShader);
}

void CompiledProgram::RegisterAttributes(ShaderParameters& table) {
    for (size_t i = 0; i < table.attributes.size(); ++i) {
        ShaderAttribute& record = table.attributes[i];
        record.hasSlot = true;
        record.slot = static_cast<uint32_t>(attributeSlots.size());
        AttributeSlot slot;
        slot.name = table.attributeNames[i];
        slot.record = record;
        attributeSlots.push_back(slot);
    }
}

void CompiledProgram::BindAttributeLocations(const std::vector<ShaderParameters*>& tables) const {
    for (const ShaderParameters* table : tables) {
        for (size_t i = 0; i < table->attributeNames.size(); ++i) {
            GLApi::BindAttribLocation(program, static_cast<GLuint>(i),
                                      table->attributeNames[i].c_str());
        }
    }
}

void CompiledProgram::FindAttributeLocations() {
    for (AttributeSlot& slot : attributeSlots) {
        slot.location = GLApi::GetAttribLocation(program, slot.name.c_str());
        slot.found = slot.location >= 0;
    }
}

bool CompiledProgram::Build(GLES2Renderer& renderer, const std::string& vertexSource,
                            const std::string& fragmentSource,
                            const std::vector<ShaderParameters*>& tables) {
    for (ShaderParameters* table : tables) RegisterAttributes(*table);
    generation = GpuStateCache::Generation();
    vertexShader = renderer.CompileVertexShader(vertexSource);
    fragmentShader = renderer.CompileFragmentShader(fragmentSource);
    program = GLApi::CreateProgram();
    // A shader that failed to compile is 0: nothing to attach, and the link then fails.
    if (vertexShader) GLApi::AttachShader(program, vertexShader);
    if (fragmentShader) GLApi::AttachShader(program, fragmentShader);
    BindAttributeLocations(tables);
    GLApi::LinkProgram(program);
    GLint linked = 0;
    GLApi::GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        GLApi::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        GLApi::GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::fputs(log.data(), stdout);
    }
    FindAttributeLocations();
    return linked != 0;
}
