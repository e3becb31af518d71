/*
 * Reads the model from its stream in file order: the version, the node table, then the mesh
 * groups, whose sub-meshes name the materials as they go by. Each reading step returns false at
 * the first failure, and Load turns that into -1. Node and material indices given out here are
 * also positions in the instances' own arrays, so both lists must keep their order. Geometry is
 * released per sub-mesh, either all of it or by last use.
 */
#include "scene/models/ModelData.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "render/effects/TextureManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelFileFormat.h"
#include "scene/models/ModelReading.h"

#include <algorithm>

const char* const ModelData::DefaultTechnique = "_default3d";

namespace {

// Smallest records, for the count checks before anything is sized.
constexpr uint32_t MinNodeBytes = 4;
constexpr uint32_t MinGroupBytes = 4;
constexpr uint32_t MinGroupEntryBytes = 5; // slot byte and a mesh version word
constexpr uint32_t MinPropertyBytes = 4;   // two empty strings
constexpr uint32_t NodeIndexMask = 0xFFFF;

} // namespace

template <typename Visit>
void ModelData::ForEachSubMesh(Visit visit) {
    for (MeshGroupRecord& group : meshGroups)
        for (MeshData* mesh : group.meshes)
            if (mesh)
                for (auto& subMesh : mesh->subMeshes)
                    if (subMesh) visit(*subMesh);
}

ModelData::~ModelData() = default;

bool ModelData::SetStream(Stream* source) {
    if (!source) return false;
    stream = source;
    return true;
}

int32_t ModelData::Load() {
    if (!stream) return -1;
    stream->Open();
    stream->Seek(0);
    bool ok;
    {
        // The reader lives in its own block so that it is gone before the stream is closed.
        DataReader reader(*stream);
        ok = ReadRecordVersion(reader, "model file") && Read(reader);
    }
    if (ok) {
        loaded = 1;
    } else {
        // Nothing of a refused file is used: its meshes stay unused in the registry.
        meshGroups.clear();
    }
    stream->Close();
    return ok ? 0 : -1;
}

bool ModelData::Read(DataReader& reader) {
    uint16_t nodeCount = 0;
    if (!reader.U16(nodeCount) || !reader.CanHold(nodeCount, MinNodeBytes, "nodes")) return false;
    // All records first, so that a parent may come after its child.
    nodes.assign(nodeCount, ModelNodeRecord());
    for (uint32_t i = 0; i < nodeCount; ++i) {
        ModelNodeRecord& record = nodes[i];
        if (!ReadNode(record, reader)) return false;
        // When two nodes share a name, the later one takes over the index entry.
        nodeIndex[record.name] = int32_t(i);
        // A parent word of 0xFFFF was stored as -1, so that node is linked under no parent. Node 3
        // with parent 0 adds 3 to the children of node 0.
        if (record.parentIndex >= 0 && record.parentIndex < int32_t(nodeCount))
            nodes[size_t(record.parentIndex)].childIndices.push_back(i);
    }
    uint8_t flagByte = 0;
    uint16_t groupCount = 0;
    if (!reader.U8(flagByte) || !reader.U16(groupCount) ||
        !reader.CanHold(groupCount, MinGroupBytes, "mesh groups"))
        return false;
    flag = flagByte;
    meshGroups.assign(groupCount, MeshGroupRecord());
    for (MeshGroupRecord& group : meshGroups)
        if (!ReadMeshGroup(group, reader)) return false;
    return true;
}

bool ModelData::ReadNode(ModelNodeRecord& record, DataReader& reader) {
    if (!ReadRecordVersion(reader, "node record")) return false;
    uint8_t type = 0;
    uint16_t parent = 0;
    uint16_t propertyCount = 0;
    if (!reader.Text(record.name) || !reader.U8(type) || !reader.U16(parent) ||
        !reader.ReadVec3(record.position) || !reader.ReadVec4(record.rotation) ||
        !reader.ReadVec3(record.scale) || !reader.U16(propertyCount) ||
        !reader.CanHold(propertyCount, MinPropertyBytes, "node properties"))
        return false;
    record.type = int8_t(type);
    record.parentIndex = int16_t(parent);
    // The property texts are not kept, but they must be read past or the next record would start
    // in the middle of them.
    for (uint16_t i = 0; i < propertyCount; ++i)
        if (!reader.SkipText() || !reader.SkipText()) return false;
    return true;
}

bool ModelData::ReadMeshGroup(MeshGroupRecord& group, DataReader& reader) {
    if (!ReadRecordVersion(reader, "mesh group")) return false;
    uint32_t node = 0;
    uint16_t meshCount = 0;
    if (!reader.U32(node) || !reader.U16(meshCount) ||
        !reader.CanHold(meshCount, MinGroupEntryBytes, "group meshes"))
        return false;
    // Just the low 16 bits are the node index: 0x00010002 gives node 2.
    group.nodeIndex = uint16_t(node & NodeIndexMask);
    for (uint16_t i = 0; i < meshCount; ++i) {
        uint8_t slot = 0;
        if (!reader.U8(slot)) return false;
        if (slot >= ModelFile::LodSlotCount) slot = 0;
        // The mesh enters the registry before it is read, so one that fails to read is still owned
        // there.
        MeshData* mesh = CreateMeshData(this);
        if (!mesh->Read(reader)) return false;
        RegisterSubMeshMaterials(*mesh);
        // If two entries name the same slot, the later mesh wins; the earlier one stays in the
        // registry, reached by no group.
        group.meshes[slot] = mesh;
    }
    return true;
}

// Does not look for an existing entry: a second call with the same name would append another
// material and point the index at it, so the caller checks first.
ModelMaterialEntry* ModelData::AddMaterial(const PooledString& name) {
    auto entry = std::make_unique<ModelMaterialEntry>();
    entry->name = name;
    static const PooledString technique(DefaultTechnique);
    entry->material.SetTechniqueByName(technique);
    materialIndex[name] = int32_t(materials.size());
    materials.push_back(std::move(entry));
    return materials.back().get();
}

void ModelData::RegisterSubMeshMaterials(MeshData& meshData) {
    for (auto& subMesh : meshData.subMeshes) {
        // A sub-mesh without a record names no material.
        if (!subMesh || !subMesh->materialName) continue;
        const PooledString& name = *subMesh->materialName;
        // The first sub-mesh to use a name decides its textures; later ones with that name share
        // the entry.
        if (materialIndex.count(name)) continue;
        ModelMaterialEntry* entry = AddMaterial(name);
        for (const PooledString* texture : subMesh->textureNames)
            entry->textureNames.push_back(*texture);
        Material& material = entry->material;
        if (material.passSamplers.empty()) continue;
        std::vector<MaterialParameter>& samplers = material.passSamplers[0];
        // Texture k goes to sampler k of the first pass; with three names and two samplers the
        // third name is stored but not bound.
        for (size_t k = 0; k < entry->textureNames.size() && k < samplers.size(); ++k) {
            TextureBase* texture =
                TextureManager::GetInstance()->GetTexture(entry->textureNames[k], -1);
            if (!texture) continue;
            material.id = NoMaterialId;
            samplers[k].SetTexture(texture);
        }
    }
}

void ModelData::Unload() {
    ForEachSubMesh([](SubMesh& subMesh) {
        if (subMesh.GetGeometryIfBuilt()) subMesh.ReleaseGeometry();
    });
}

bool ModelData::ReleaseUnusedGeometry(uint32_t frames) {
    const uint32_t now = CurrentRendererFrame();
    bool released = false;
    ForEachSubMesh([&](SubMesh& subMesh) {
        // The unsigned subtraction stays right when the frame counter wraps: now 5 and last use
        // 0xFFFFFFFE give 7. An age equal to frames is released, so 0 releases everything built.
        if (!subMesh.GetGeometryIfBuilt() || now - uint32_t(subMesh.lastUsedFrame) < frames) return;
        subMesh.ReleaseGeometry();
        released = true;
    });
    return released;
}

ModelInstance* ModelData::CreateInstance() {
    ModelInstance* instance = new AnimatedModelInstance(this);
    instances.push_back(instance);
    return instance;
}

void ModelData::RemoveInstance(ModelInstance* instance) {
    // An instance constructed directly, not through CreateInstance, is not in the list; its
    // destructor still calls this and nothing happens.
    auto found = std::find(instances.begin(), instances.end(), instance);
    if (found != instances.end()) instances.erase(found);
}

int32_t ModelData::FindNode(const PooledString& name) const {
    auto found = nodeIndex.find(name);
    return found == nodeIndex.end() ? -1 : found->second;
}

int32_t ModelData::FindMaterial(const PooledString& name) const {
    auto found = materialIndex.find(name);
    return found == materialIndex.end() ? -1 : found->second;
}
