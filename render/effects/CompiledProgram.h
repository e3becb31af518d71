#pragma once
// One linked OpenGL program of a shader pass, with what linking found for each attribute of the
// pass's tables: the attribute slots, in table order and record order.
#include "engine/core/PooledString.h"
#include "render/effects/ShaderParameters.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

struct AttributeSlot {
    PooledString name;
    ShaderAttribute record;
    bool found = false; // the linked program has the attribute
    GLint location = -1;
};

class CompiledProgram {
public:
    CompiledProgram() = default;
    ~CompiledProgram();
    CompiledProgram(const CompiledProgram&) = delete;
    CompiledProgram& operator=(const CompiledProgram&) = delete;

    // Appends a slot per attribute of the table; each record of the table notes its slot.
    void RegisterAttributes(ShaderParameters& table);
    // Before linking: attribute i of each table gets location i.
    void BindAttributeLocations(const std::vector<ShaderParameters*>& tables) const;
    // After linking: the location the program gives each slot's attribute, or not found.
    void FindAttributeLocations();

    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
    std::vector<AttributeSlot> attributeSlots;
};
