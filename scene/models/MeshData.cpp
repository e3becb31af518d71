/*
 * Reads mesh records into MeshData objects and keeps the created ones in a registry that owns
 * them. Meshes only count their use, so data stays until PurgeUnusedMeshData finds it unused or
 * DestroyAllMeshData drops everything.
 */
#include "scene/models/MeshData.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "scene/models/ModelReading.h"
#include "scene/models/SkinSubMesh.h"

#include <algorithm>
#include <vector>

namespace {

// Renderer thread only, like the models that fill it.
std::vector<MeshData*>* registry = nullptr;

// The smallest sub-mesh record: its version word.
constexpr uint32_t MinSubMeshBytes = 4;

} // namespace

bool MeshData::Read(DataReader& reader) {
    if (!ReadRecordVersion(reader, "mesh record")) return false;
    return ReadSubMeshes(reader);
}

bool MeshData::ReadSubMeshes(DataReader& reader) {
    uint8_t skinnedByte = 0;
    uint16_t count = 0;
    if (!reader.U8(skinnedByte) || !reader.U32(vertexFormat) || !reader.ReadVec3(boundsMin) ||
        !reader.ReadVec3(boundsMax) || !reader.U16(count) ||
        !reader.CanHold(count, MinSubMeshBytes, "sub-meshes"))
        return false;
    skinned = skinnedByte != 0 ? 1 : 0;
    subMeshCount = count;
    // The count is checked against the reader before this allocation. If a sub-mesh then fails to
    // read in a fresh object, the entries after it stay null while subMeshCount keeps the full
    // count.
    subMeshes.resize(count);
    for (std::unique_ptr<SubMesh>& subMesh : subMeshes) {
        if (skinned)
            subMesh = std::make_unique<SkinSubMesh>(this);
        else
            subMesh = std::make_unique<SubMesh>(this);
        if (!subMesh->ReadVersioned(reader)) return false;
    }
    return true;
}

MeshData* CreateMeshData(ModelData* model) {
    if (!registry) registry = new std::vector<MeshData*>();
    MeshData* mesh = new MeshData(model);
    registry->push_back(mesh);
    return mesh;
}

int32_t GetMeshDataCount() {
    return registry ? static_cast<int32_t>(registry->size()) : 0;
}

// An index holds only until the next purge, which closes the gaps.
MeshData* GetMeshData(int32_t i) {
    return i >= 0 && i < GetMeshDataCount() ? (*registry)[size_t(i)] : nullptr;
}

int32_t PurgeUnusedMeshData() {
    if (!registry) return 0;
    auto unused = [](MeshData* mesh) {
        if (mesh->useCount > 0) return false;
        delete mesh;
        return true;
    };
    // The predicate deletes as it goes, which works because remove_if calls it exactly once per
    // entry and the leftover tail is erased unread. With the second and fourth of five unused, 2
    // is returned and the fifth moves to index 2.
    const auto kept = std::remove_if(registry->begin(), registry->end(), unused);
    const int32_t removed = int32_t(registry->end() - kept);
    registry->erase(kept, registry->end());
    return removed;
}

// Ignores useCount, so the meshes must be gone first: their destructors still write to this data.
// The empty registry remains usable.
void DestroyAllMeshData() {
    if (!registry) return;
    for (MeshData* mesh : *registry) delete mesh;
    registry->clear();
}

// Resetting the pointer lets a later CreateMeshData start a new registry.
void ShutdownMeshData() {
    DestroyAllMeshData();
    delete registry;
    registry = nullptr;
}
