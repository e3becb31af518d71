#pragma once
// A pass's table of named shader inputs. This holds the vertex attributes: each names the
// shader's attribute and the vertex stream (attribute semantic 0..14) that feeds it.
#include "engine/core/PooledString.h"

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

class ShaderParameters {
public:
    virtual ~ShaderParameters() = default;

    // Appends the attribute; a name added twice keeps both entries, the index the newer one.
    int& AddAttribute(const PooledString& name, const ShaderAttribute& record);

    std::unordered_map<PooledString, int32_t, PooledStringHash> attributeIndex;
    std::vector<PooledString> attributeNames;
    std::vector<ShaderAttribute> attributes;
};
