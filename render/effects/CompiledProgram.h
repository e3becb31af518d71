#pragma once
// One linked OpenGL program of a shader pass, with what linking found for each attribute of the
// pass's tables: the attribute slots, in table order and record order.
#include "engine/core/PooledString.h"
#include "render/effects/ShaderParameters.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

class GLES2Renderer;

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

    // Compiles both sources through the renderer, registers the tables' attributes, links with
    // attribute i of each table at location i and finds where the linked program has each
    // attribute. A failed link writes the program's log to the standard output and gives false.
    bool Build(GLES2Renderer& renderer, const std::string& vertexSource,
               const std::string& fragmentSource, const std::vector<ShaderParameters*>& tables);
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
    uint32_t generation = 0; // of the context the names were made in
};
