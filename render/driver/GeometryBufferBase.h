#pragma once
// The vertices and indices of one drawable mesh piece. The owner sets the attribute mask, counts,
// primitive and topology, gives the arrays (Set or Lock) and calls Build once; groups kept
// client-side may change every frame, groups packed into the vertex buffer are fixed.
#include <cstdint>

class GeometryBufferBase {
public:
    // Attribute mask bits: bit 0 positions, 1 normals, 2..5 tangent sets, 6 colours,
    // 7..14 texture-coordinate sets.
    enum Attribute : uint32_t {
        Positions = 1u << 0,
        Normals = 1u << 1,
        Tangents0 = 1u << 2,
        Colors = 1u << 6,
        TexCoords0 = 1u << 7,
    };
    enum Primitive : int32_t { Triangles = 0, Lines = 1 };
    enum Topology : int32_t { Strip = 1, List = 2 };

    virtual ~GeometryBufferBase() = default;

    virtual void ShareFrom(GeometryBufferBase* source);
    virtual void SetPositions(const float* xyzw) = 0;
    virtual const float* GetPositions() const = 0;
    virtual float* LockPositions() = 0;
    virtual void SetNormals(const float* xyzw) = 0;
    virtual const float* GetNormals() const = 0;
    virtual float* LockNormals() = 0;
    virtual void SetTangents(const float* xyzw, int set) = 0;
    virtual const float* GetTangents(int set) const = 0;
    virtual float* LockTangents(int set) = 0;
    virtual void SetColors(const uint32_t* colors) = 0;
    virtual const uint32_t* GetColors() const = 0;
    virtual uint32_t* LockColors() = 0;
    virtual void SetTexCoords(int set, const float* uv) = 0;
    virtual const float* GetTexCoords(int set) const = 0;
    virtual float* LockTexCoords() = 0;
    virtual void SetIndices(const uint16_t* indices) = 0;
    virtual const uint16_t* GetIndices() const = 0;
    virtual uint16_t* LockIndices() = 0;
    virtual int Build() = 0;
    virtual int ClearChanged() = 0;
    // Counted by queued render items; the renderer's deferred deletion waits for zero.
    virtual void MarkInUse(bool inUse);
    virtual bool IsInUse() const { return useCount > 0; }

    GeometryBufferBase* source = nullptr; // shares this buffer's data; not owned
    uint32_t attributeMask = 0;
    int32_t positionsClient = 0; // non-zero: the group stays in client memory
    int32_t normalsClient = 0;   // normals and every tangent set
    int32_t colorsClient = 0;
    int32_t texCoordsClient = 0; // every texture-coordinate set
    int32_t indicesClient = 0;
    uint32_t vertexCount = 0;
    int32_t primitive = Triangles;
    int32_t topology = List;
    uint32_t drawCount = 0; // indices, or vertices without indices, given to the draw call

protected:
    int32_t useCount = 0;
};
