#pragma once
// One drawable piece of a mesh: its record (bounds centre, counts, material and texture names)
// is read with the model; its vertex block stays in the model's stream until geometry is asked
// for, and the geometry buffer made from it is given back when it is no longer wanted.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class DataReader;
class GeometryBuffer;
class MeshData;
class Stream;

// What a batcher reads to merge meshes: copies of the arrays handed to the buffer.
struct SubMeshCpuCopy {
    std::vector<uint16_t> indices;
    std::vector<float> positions; // four floats per vertex
    std::vector<float> normals;
    std::vector<std::vector<float>> uvSets; // two floats per vertex, ascending set order
};

class SubMesh {
public:
    // Set by batchers around their geometry requests.
    static bool keepCpuCopies;

    explicit SubMesh(MeshData* owner) : meshData(owner) {}
    virtual ~SubMesh();
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;

    // The version word, then the record when it is the accepted one; false when the version is
    // another or the record does not fit the data (the reader logs the cause).
    virtual bool ReadVersioned(DataReader& reader);
    virtual bool Read(DataReader& reader);

    // A new mask releases the geometry built for the old one.
    void SetAttributeMask(uint32_t mask);
    // Builds the geometry on first use and stamps the renderer frame; null while the mask is 0
    // or when the vertex block is damaged.
    GeometryBuffer* GetGeometry();
    void EnsureGeometry();
    void ReleaseGeometry();
    void ReleaseCpuCopy() { cpuCopy.reset(); }

    MeshData* GetMeshData() const { return meshData; }
    GeometryBuffer* GetGeometryIfBuilt() const { return geometry; }
    bool HasRecord() const { return hasRecord; }

    Stream* stream = nullptr;
    uint32_t blockOffset = 0;
    uint32_t blockSize = 0;
    uint32_t attributeMask = 0;
    Vec3 boundsCentre;
    uint32_t vertexCount = 0;
    uint16_t indexCount = 0;
    uint16_t tangentSetCount = 0;               // as in the file; at most four reach the buffer
    const PooledString* materialName = nullptr; // shared through the model manager
    std::vector<const PooledString*> textureNames;
    int32_t generation = 0;
    int32_t lastUsedFrame = 0;
    std::unique_ptr<SubMeshCpuCopy> cpuCopy;

protected:
    // Reads what skinning needs before the geometry is built; the plain sub-mesh has nothing.
    virtual bool PrepareSkinning() { return true; }
    MeshData* meshData;

private:
    void BuildGeometry(uint32_t request);

    GeometryBuffer* geometry = nullptr;
    // The geometry draws through its index buffer only while it holds an index array; the
    // mapped block goes away after the build, so a copy stays here.
    std::vector<uint16_t> drawIndices;
    bool hasRecord = false;
    // A damaged vertex block is reported once and never mapped again.
    bool blockFailed = false;
};
