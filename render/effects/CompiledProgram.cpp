#include "render/effects/CompiledProgram.h"

#include "render/driver/GLApi.h"

CompiledProgram::~CompiledProgram() {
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
