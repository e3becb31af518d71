#pragma once
// One linked OpenGL program of a shader pass, with what linking found for every entry of the
// pass's tables: a slot per attribute, uniform and sampler, in table order and record order.
// Each record of a table notes its slot index; every compiled program of a pass registers the
// same tables in the same order, so the index is the same in all of them.
#include "engine/core/PooledString.h"
#include "render/effects/ShaderParamValue.h"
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

// The value is also what the draw path last uploaded to the location.
struct UniformSlot {
    PooledString name;
    ShaderParamValue value;
    bool present = false; // the linked program has the uniform
    GLint location = -1;
};

struct SamplerSlot {
    PooledString name;
    ShaderSampler record;
    bool present = false; // the linked program has the sampler
    GLint location = -1;
    GLint unit = -1; // the texture unit the sampler reads
};

class CompiledProgram {
public:
    CompiledProgram() = default;
    // The combination of option indices it was compiled for (empty for a base program).
    explicit CompiledProgram(std::vector<int32_t> combination)
        : combination(std::move(combination)) {}
    ~CompiledProgram();
    CompiledProgram(const CompiledProgram&) = delete;
    CompiledProgram& operator=(const CompiledProgram&) = delete;

    // Registers the tables, compiles both sources through the renderer, links with attribute i
    // of each table at location i, makes the program current (through the GPU state cache, so
    // that both agree), uploads each found uniform's value, gives each found sampler the next
    // texture unit and finds where each attribute went. A failed link writes the program's log
    // to the standard output and gives false; the program is then not drawable.
    bool Build(GLES2Renderer& renderer, const std::string& vertexSource,
               const std::string& fragmentSource, const std::vector<ShaderParameters*>& tables);
    // Appends a slot per attribute, uniform and sampler of the table; each record of the table
    // notes its slot.
    void RegisterParameters(ShaderParameters& table);

    // Linked in the current context: a pass may draw with it.
    bool IsDrawable() const { return linked; }

    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
    std::vector<int32_t> combination;
    uint32_t samplerUnits = 0; // texture units given to samplers
    std::vector<AttributeSlot> attributeSlots;
    std::vector<UniformSlot> uniformSlots;
    std::vector<SamplerSlot> samplerSlots;
    uint32_t generation = 0; // of the context the names were made in
    bool linked = false;

private:
    void BindAttributeLocations(const std::vector<ShaderParameters*>& tables) const;
    void FindUniforms();
    void AssignSamplerUnits();
    void FindAttributeLocations();
};

// Sends a value to a uniform location by its type; the row types (3vec4, 2vec3) are not sent.
void UploadUniformValue(GLint location, const ShaderParamValue& value);
