#pragma once
// A sub-mesh moved on the CPU: rigid vertices follow the sub-mesh's own node, the others are
// the weighted sum of their bones' transforms. The bone table is read with the model; the
// influences are read from the stream whenever the mesh builds its geometry.
#include "engine/core/Matrix4.h"
#include "scene/models/SubMesh.h"

#include <memory>

// The influences of one bone: elements of stride bytes, each (p·w, w), then (n·w, 0) with
// normals, then (t·w, 0) with normals and tangents, then the u32 vertex index.
struct BoneInfluences {
    static constexpr uint16_t PositionStride = 20;
    static constexpr uint16_t NormalStride = 36;
    static constexpr uint16_t TangentStride = 52;

    uint16_t count = 0;
    uint16_t stride = PositionStride;
    std::unique_ptr<uint8_t[]> data;
};

class SkinSubMesh : public SubMesh {
public:
    explicit SkinSubMesh(MeshData* owner) : SubMesh(owner) {}

    bool ReadVersioned(DataReader& reader) override;
    bool Read(DataReader& reader) override;

    // Reads the bone table's influences from the stream (open), dropping those whose vertex is
    // not below the vertex count; false when the table does not fit the stream.
    bool LoadInfluences(Stream& from);
    // Fills vertexCount four-float records of each output (normals and tangents only when the
    // format has them) from rigidTransform and boneMatrices; clears boneMatrices.
    void Skin(float* positionsOut, float* normalsOut, float* tangentsOut, uint32_t vertexCount);

    uint16_t nodeIndex = 0;
    std::vector<uint16_t> rigidVertexIndices;
    std::vector<Vec3> rigidPositions;
    std::vector<Vec3> rigidNormals;
    std::vector<Vec3> rigidTangents;
    std::vector<uint16_t> boneNodeIndices;
    std::vector<BoneInfluences> boneInfluences;
    const Matrix4* rigidTransform = nullptr;
    std::vector<const Matrix4*> boneMatrices;
    uint32_t influenceOffset = 0;

protected:
    bool PrepareSkinning() override;
};
