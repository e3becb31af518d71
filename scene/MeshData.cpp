/*
 * Holds the meshes as raw pointers in a list made by the first CreateMeshData. The other functions
 * accept a missing list, and ShutdownMeshData sets the pointer back to null, so a later creation
 * starts a new list.
 */
#include "scene/MeshData.h"

#include <vector>

namespace {

// Renderer thread only, like the models that fill it.
std::vector<MeshData*>* registry = nullptr;

} // namespace

MeshData* CreateMeshData() {
    if (!registry) registry = new std::vector<MeshData*>();
    MeshData* mesh = new MeshData();
    registry->push_back(mesh);
    return mesh;
}

int32_t GetMeshDataCount() {
    return registry ? static_cast<int32_t>(registry->size()) : 0;
}

void DestroyAllMeshData() {
    if (!registry) return;
    for (MeshData* mesh : *registry) delete mesh;
    registry->clear();
}

void ShutdownMeshData() {
    DestroyAllMeshData();
    delete registry;
    registry = nullptr;
}
