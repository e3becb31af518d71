#pragma once
// The meshes of the loaded models. Every MeshData lives in one global registry that outlives
// the models; the registry owns them until they are destroyed all at once. A mesh holds the
// sub-meshes of one mesh record, their shared vertex format and the mesh's bounds.
#include "engine/core/Vec3.h"
#include "scene/models/SubMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

class DataReader;
class ModelData;

class MeshData {
public:
    explicit MeshData(ModelData* owner = nullptr) : model(owner) {}
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;
    ~MeshData() = default;

    // The mesh record from its version word on; false when the version is another or the
    // record does not fit the data (the reader logs the cause).
    bool Read(DataReader& reader);

    SubMesh* GetSubMesh(uint32_t i) const {
        return i < subMeshCount ? subMeshes[i].get() : nullptr;
    }

    int32_t useCount = 0; // mesh instances made from it
    ModelData* model;
    uint8_t skinned = 0;
    uint32_t vertexFormat = 0;
    uint32_t subMeshCount = 0;
    std::vector<std::unique_ptr<SubMesh>> subMeshes;
    Vec3 boundsMin{-1.0f, -1.0f, -1.0f};
    Vec3 boundsMax{1.0f, 1.0f, 1.0f};

private:
    bool ReadSubMeshes(DataReader& reader);
};

// A new, empty mesh of that model (null for none) appended to the registry.
MeshData* CreateMeshData(ModelData* model = nullptr);
// The number of registered meshes, and one of them in registration order (null past the end).
int32_t GetMeshDataCount();
MeshData* GetMeshData(int32_t i);
// Destroys every mesh no mesh instance uses (use count 0 or less), keeping the order of the
// others; the number destroyed.
int32_t PurgeUnusedMeshData();
// At level teardown: destroys every registered mesh; the registry stays for the next level.
void DestroyAllMeshData();
// Destroys every registered mesh and frees the registry; nothing when it is empty. The engine
// shutdown calls it once, after the application has shut down.
void ShutdownMeshData();
