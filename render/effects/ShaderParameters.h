#pragma once
// A pass's tables of named shader inputs: uniform values, vertex attributes (each names the
// shader's attribute and the vertex stream, attribute semantic 0..14, that feeds it) and
// samplers. Each table has a name index; entries are never removed, and a name added twice keeps
// both entries while the index points to the newer one.
#include "engine/core/PooledString.h"
#include "render/effects/ShaderParamValue.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Attribute semantics, the bit numbers of a geometry buffer's attribute mask.
enum AttributeSemantic : uint32_t {
    AttribPositions = 0,
    AttribNormals = 1,
    AttribTangents0 = 2, // .. 5 for tangent sets 0..3
    AttribColors = 6,
    AttribUv0 = 7, // .. 14 for texture-coordinate sets 0..7
    AttribSemanticCount = 15,
};

struct ShaderAttribute {
    bool hasSlot = false; // registered with the compiled program
    uint32_t slot = 0;    // index of the program's attribute slot
    uint32_t semantic = AttribPositions;
};

// Where a sampler's texture comes from: a base plus an index.
enum SamplerSourceBase : uint32_t {
    SamplerTargetColor = 0x10000, // + render target index, its colour texture
    SamplerTargetDepth = 0x15000, // + render target index, its depth texture
    SamplerTextureList = 0x20000, // + index into the renderer's texture list
    SamplerUserSampler = 0x30000, // + index into the renderer's user samplers
};

struct ShaderSampler {
    bool hasSlot = false;  // registered with the compiled program
    uint32_t slot = 0;     // index of the program's sampler slot
    bool resolved = false; // the renderer resolved the source
    uint32_t source = 0;
};

// The bounds a pass file declares for a uniform, per component (the first for a float).
// Stored uniform values take their type's default range, so the declared one is kept apart.
struct DeclaredBounds {
    float min[4] = {};
    float max[4] = {};
};

using ShaderNameIndex = std::unordered_map<PooledString, int32_t, PooledStringHash>;

class ShaderParameters {
public:
    virtual ~ShaderParameters() = default;

    // Adds every uniform, then every attribute, then every sampler of source, in index order,
    // through this table's own Add operations.
    virtual void AppendFrom(const ShaderParameters& source);
    // Stores a copy of the value (its type's default range, the source clamped into it) and
    // the value's own bounds in uniformBounds.
    virtual ShaderParamValue& AddUniform(const PooledString& name, const ShaderParamValue& value);
    // Both return the index stored for the name.
    virtual int& AddAttribute(const PooledString& name, const ShaderAttribute& record);
    virtual int& AddSampler(const PooledString& name, const ShaderSampler& record);

    ShaderNameIndex uniformIndex;
    std::vector<PooledString> uniformNames;
    std::vector<ShaderParamValue> uniformValues;
    std::vector<DeclaredBounds> uniformBounds;
    ShaderNameIndex attributeIndex;
    std::vector<PooledString> attributeNames;
    std::vector<ShaderAttribute> attributes;
    ShaderNameIndex samplerIndex;
    std::vector<PooledString> samplerNames;
    std::vector<ShaderSampler> samplers;
};
