/*
 * Builds the meshes of one group, from its record or by cloning another instance's, and picks the
 * one to draw. Both ways resolve the node first, then fill the owned slots, then derive the level
 * table, whose entries are plain pointers into those slots. Drawing reads just that table, so it
 * has to be derived again after a slot changes.
 */
#include "scene/models/MeshLodInstance.h"

#include "scene/graph/SceneNode.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshGroupRecord.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/SkinnedMesh.h"

MeshLodInstance::MeshLodInstance(const MeshLodInstance& source, ModelInstance* instance)
    : owner(instance ? instance : source.owner), nodeIndex(source.nodeIndex) {
    FindNode();
    for (int slot = 0; slot < SlotCount; ++slot)
        if (source.meshes[size_t(slot)])
            meshes[size_t(slot)].reset(source.meshes[size_t(slot)]->Clone(this));
    // The table is derived anew instead of copied, since the source's entries point at the
    // source's own meshes.
    FillLodGaps();
}

// Defined here because destroying the owned meshes needs the full Mesh type, which the header only
// declares.
MeshLodInstance::~MeshLodInstance() = default;

void MeshLodInstance::FindNode() {
    node = nodeIndex < owner->GetNodeCount() ? owner->nodes[nodeIndex] : nullptr;
}

void MeshLodInstance::BuildFromGroup(const MeshGroupRecord& group) {
    nodeIndex = group.nodeIndex;
    FindNode();
    for (int slot = 0; slot < SlotCount; ++slot) {
        MeshData* data = group.meshes[size_t(slot)];
        if (!data) continue;
        if (data->skinned)
            meshes[size_t(slot)] = std::make_unique<SkinnedMesh>(this, data);
        else
            meshes[size_t(slot)] = std::make_unique<Mesh>(this, data);
    }
    FillLodGaps();
}

void MeshLodInstance::FillLodGaps() {
    auto slot = [&](uint32_t i) { return meshes[i].get(); };
    lodCount = 1;
    for (uint32_t level = 1; level <= MaxLevel; ++level) {
        if (!slot(level)) continue;
        lodMeshes[level] = slot(level);
        lodCount = uint16_t(level);
    }
    const uint32_t highest = owner->maxLod < MaxLevel ? owner->maxLod : MaxLevel;
    if (slot(0) && owner->maxLod > 0)
        for (uint32_t level = 1; level <= highest; ++level)
            if (!lodMeshes[level]) lodMeshes[level] = slot(0);
    if (!lodMeshes[1]) lodMeshes[1] = lodMeshes[2];
    for (uint32_t level = 2; level <= lodCount; ++level) {
        if (lodMeshes[level]) continue;
        // With slots 1 and 3 filled, lodCount is 3 and level 2 takes slot 3, unless the base mesh
        // has already filled it.
        for (uint32_t up = level + 1; level < lodCount && up <= lodCount && !lodMeshes[level]; ++up)
            lodMeshes[level] = slot(up);
        for (uint32_t down = level - 1; down >= 1 && !lodMeshes[level]; --down)
            lodMeshes[level] = slot(down);
    }
}

void MeshLodInstance::Render() {
    // With just slot 0 filled lodCount stays 1, so an instance at level 4 still draws level 1, the
    // base mesh.
    const uint32_t level = owner->lod < lodCount ? owner->lod : lodCount;
    if (Mesh* mesh = GetLodMesh(level)) mesh->Render();
}

void MeshLodInstance::NotifyRenderItems(int slot) {
    if (slot >= 0 && slot < SlotCount && meshes[size_t(slot)])
        meshes[size_t(slot)]->NotifyRenderItems();
}

void MeshLodInstance::NotifyAllRenderItems() {
    for (int slot = SlotCount - 1; slot >= 0; --slot) NotifyRenderItems(slot);
}
