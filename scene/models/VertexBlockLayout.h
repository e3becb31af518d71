#pragma once
// Where the arrays of a sub-mesh's vertex block lie, and which of them a geometry request gets.
// The walk checks every step against the block's size and every index against the vertex
// count, so that a damaged block yields no geometry instead of reads past its end.
#include <cstdint>

struct VertexBlockShape {
    uint32_t vertexFormat = 0; // the mesh's file bits
    bool skinned = false;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t tangentSetCount = 0; // as in the file: every set is stepped over
};

struct VertexBlockLayout {
    static constexpr int MaxTangentSets = 4;
    static constexpr int TexCoordSets = 8;

    // Geometry attribute bits the buffer gets (positions 0x1, normals 0x2, tangent set i
    // 0x4 << i, colours 0x40, uv set i 0x80 << i).
    uint32_t mask = 0;
    // Null where not handed over. Pointers are into the walked bytes.
    const uint8_t* positions = nullptr;
    const uint8_t* normals = nullptr;
    const uint8_t* tangents[MaxTangentSets] = {};
    const uint8_t* colors = nullptr;
    const uint8_t* texCoords[TexCoordSets] = {};
    const uint8_t* indices = nullptr;
};

// The attribute bits a request gets from a block of that shape.
uint32_t VertexBlockOutputMask(const VertexBlockShape& shape, uint32_t request);

// Walks data (the block after its header, size bytes) for the request. False, with why set to a
// short description, when an array or padding runs past the end or an index is not below the
// vertex count.
bool WalkVertexBlock(const uint8_t* data, uint32_t size, const VertexBlockShape& shape,
                     uint32_t request, VertexBlockLayout& out, const char*& why);
