#pragma once
// The OpenGL ES 2.0 geometry buffer: the groups not kept client-side are packed into one
// interleaved static vertex buffer (normals and tangents as four normalised shorts), indices go
// to an index buffer, and the vertex attributes of the current program are bound by semantic.
//
// After a lost context the buffer objects are gone with it: the owner builds the buffer again
// (or makes a new one); names made under the old context are never deleted in the new one.
#include "render/driver/GeometryBufferBase.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

class CompiledProgram;
class ShaderParameters;

class GeometryBuffer : public GeometryBufferBase {
public:
    static constexpr int SemanticCount = 15; // attribute semantics, the mask's bits 0..14

    // texCoordSets: the renderer's texture unit count; the five flags say which groups stay in
    // client memory (positions, normals with tangents, colours, texture coordinates, indices).
    GeometryBuffer(uint32_t texCoordSets, int32_t positions, int32_t normals, int32_t colors,
                   int32_t texCoords, int32_t indices);
    ~GeometryBuffer() override;
    GeometryBuffer(const GeometryBuffer&) = delete;
    GeometryBuffer& operator=(const GeometryBuffer&) = delete;

    void SetPositions(const float* xyzw) override;
    const float* GetPositions() const override;
    float* LockPositions() override;
    void SetNormals(const float* xyzw) override;
    const float* GetNormals() const override;
    float* LockNormals() override;
    void SetTangents(const float* xyzw, int set) override;
    const float* GetTangents(int set) const override;
    float* LockTangents(int set) override;
    void SetColors(const uint32_t* colors) override;
    const uint32_t* GetColors() const override;
    uint32_t* LockColors() override { return nullptr; }
    void SetTexCoords(int set, const float* uv) override;
    const float* GetTexCoords(int set) const override;
    float* LockTexCoords() override { return nullptr; }
    void SetIndices(const uint16_t* data) override { indices = data; }
    const uint16_t* GetIndices() const override;
    uint16_t* LockIndices() override { return nullptr; }
    int Build() override;
    int ClearChanged() override;

    // Binds every attribute of the pass that the program has; appends each location enabled
    // through the GPU state cache to enabledLocations (GpuStateCache::FlushVertexArrays then
    // disables what the draw does not read). An attribute this buffer has no data for gets a
    // constant value instead.
    void BindAttributes(const ShaderParameters& pass, std::vector<int>& enabledLocations,
                        const CompiledProgram& program);
    void Draw();

    GLuint VertexBuffer() const { return vertexBuffer; }
    GLuint IndexBuffer() const { return indexBuffer; }
    uint32_t Stride() const { return stride; }
    int32_t PositionOffset() const;
    int32_t NormalOffset() const;
    int32_t TangentOffset(int set) const;
    int32_t ColorOffset() const;
    int32_t TexCoordOffset(int set) const;
    bool Changed(int group) const { return group >= 0 && group < 5 && changed[group]; }

    // x, y and z of a 4-float element as normalised shorts (times 32767, truncated), then 0.
    static void PackNormal(int16_t out[4], const float* in);

    // Bytes of every vertex and index buffer built and not yet deleted.
    static uint64_t MemoryTotal() { return memoryTotal; }

private:
    bool HasGroup(uint32_t bit) const { return bit < 32 && (attributeMask & (1u << bit)) != 0; }
    bool ValidTangentSet(int set) const { return set >= 0 && set < 4; }
    bool ValidTexCoordSet(int set) const;
    void ReleaseBuffers();
    // The index buffer part of Build; returns what ClearChanged returns.
    int BuildIndexBuffer();
    void ResetLayout();
    void ClearOffsets();
    void SetClientArray(uint32_t group, const float*& data, float*& own, const float* xyzw);
    const float* GetClientArray(uint32_t group, const float* data, const float* own, int32_t client,
                                const float* (GeometryBufferBase::*shared)() const) const;
    float* LockClientArray(uint32_t group, float*& own, int32_t client);

    const float* positions = nullptr;
    const float* normals = nullptr;
    std::vector<const float*> tangents;
    const uint32_t* colors = nullptr;
    std::vector<const float*> texCoords;
    const uint16_t* indices = nullptr;
    uint32_t stride = 0;
    float* ownPositions = nullptr;
    float* ownNormals = nullptr;
    std::vector<float*> ownTangents;
    uint8_t changed[5] = {};
    GLuint vertexBuffer = 0;
    int32_t offsets[SemanticCount]; // byte offset in the vertex buffer by semantic, or -1
    GLuint indexBuffer = 0;
    uint32_t vertexBytes = 0; // what this buffer added to the memory total
    uint32_t indexBytes = 0;
    uint32_t texCoordSetCount = 0;
    uint32_t generation = 0;  // the GPU state cache's context count at Build
    bool ownsBuffers = false; // the buffer names were made by this buffer's own Build

    static uint64_t memoryTotal;
};
