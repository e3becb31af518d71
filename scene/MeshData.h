#pragma once
// The meshes of the loaded models. Every MeshData lives in one global registry that outlives
// the models; the registry owns them until they are destroyed all at once. The mesh records
// (sub-meshes, bounds, use count) come with the model reader.
#include <cstdint>

class MeshData {
public:
    MeshData() = default;
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;
    ~MeshData() = default;
};

// A new, empty mesh appended to the registry.
MeshData* CreateMeshData();
// The number of registered meshes.
int32_t GetMeshDataCount();
// At level teardown: destroys every registered mesh; the registry stays for the next level.
void DestroyAllMeshData();
// Destroys every registered mesh and frees the registry; nothing when it is empty. The engine
// shutdown calls it once, after the application has shut down.
void ShutdownMeshData();
