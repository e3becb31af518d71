#pragma once
// A model read from a ".zor" file: the node table, the materials named by its sub-meshes and
// the mesh groups. Everything but the vertex data is read at load; the vertex blocks stay in the
// stream, which the model keeps for its life, until a sub-mesh builds its geometry.
#include "engine/core/PooledString.h"
#include "engine/core/Resource.h"
#include "scene/models/MeshGroupRecord.h"
#include "scene/models/ModelMaterialEntry.h"
#include "scene/models/ModelNodeRecord.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class DataReader;
class MeshData;
class ModelInstance;

class ModelData : public Resource {
public:
    // The technique every model material starts on.
    static const char* const DefaultTechnique;

    ModelData() = default;
    ~ModelData() override;
    ModelData(const ModelData&) = delete;
    ModelData& operator=(const ModelData&) = delete;

    bool SetStream(Stream* source) override;
    // 0, or -1 without a stream or when any record has another version or does not fit the
    // file (one log line names the cause).
    int32_t Load() override;
    // Releases the geometry of every sub-mesh; everything read at load stays.
    void Unload() override;

    // Releases the geometry of every sub-mesh not drawn for at least frames renderer frames;
    // true when one was released.
    bool ReleaseUnusedGeometry(uint32_t frames);
    // A new instance of the model, listed in instances; the caller owns it.
    ModelInstance* CreateInstance();
    void RemoveInstance(ModelInstance* instance);

    ModelMaterialEntry* AddMaterial(const PooledString& name);
    void RegisterSubMeshMaterials(MeshData& meshData);

    bool IsLoaded() const { return loaded != 0; }
    uint32_t GetNodeCount() const { return uint32_t(nodes.size()); }
    // The node index of a name (letter case ignored), or -1.
    int32_t FindNode(const PooledString& name) const;
    // The material index of a name, or -1.
    int32_t FindMaterial(const PooledString& name) const;

    std::vector<ModelInstance*> instances; // not owned
    std::vector<std::unique_ptr<ModelMaterialEntry>> materials;
    std::unordered_map<PooledString, int32_t, PooledStringHash> materialIndex;
    std::vector<ModelNodeRecord> nodes;
    std::unordered_map<PooledString, int32_t, PooledStringHash> nodeIndex;
    std::vector<MeshGroupRecord> meshGroups;
    uint32_t flag = 1;

private:
    bool Read(DataReader& reader);
    bool ReadNode(ModelNodeRecord& record, DataReader& reader);
    bool ReadMeshGroup(MeshGroupRecord& group, DataReader& reader);
    // Calls visit for every sub-mesh of every slot of every group.
    template <typename Visit>
    void ForEachSubMesh(Visit visit);

    uint8_t loaded = 0;
};
