#pragma once
// One mesh of a model instance: the instance's render item for each sub-mesh of a shared
// MeshData, and the mesh's world bounds, which follow the world stamp of the group's node.
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class Material;
class MeshData;
class MeshLodInstance;
class RenderItem;
class GeometryBuffer;
class SceneNode;

struct SubMeshRenderRecord {
    Vec3 worldCentre;
    Material* material = nullptr; // the instance's, or null
    RenderItem* renderItem = nullptr;
    uint32_t transformStamp = 0;
    int32_t generation = 0;
    int32_t lastUsedFrame = 0;
};

class Mesh {
public:
    static constexpr uint32_t InitialTransformStamp = 71;

    Mesh(MeshLodInstance* group, MeshData* data);
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    virtual Mesh* Clone(MeshLodInstance* group) const;
    // Culls against the current camera when the instance straddles the view, then submits every
    // sub-mesh, the last first.
    virtual void Render();
    virtual void UpdateBounds();
    virtual void NotifyRenderItems() {}
    virtual void CreateRenderItem(uint32_t i);
    virtual void ReleaseRenderItem(uint32_t i);

    GeometryBuffer* EnsureRenderItem(uint32_t i);
    RenderItem* GetRenderItem(uint32_t i);
    void SubmitSubMesh(uint32_t i, SceneNode* node);
    // Releases the items not submitted for at least frames frames (every item for 0); true
    // when one was released.
    bool ReleaseRenderItems(uint32_t frames);

    MeshData* GetMeshData() const { return meshData; }
    uint32_t GetSubMeshCount() const { return uint32_t(records.size()); }
    const SubMeshRenderRecord& GetRecord(uint32_t i) const { return records[i]; }

    MeshLodInstance* owner;
    uint32_t transformStamp = InitialTransformStamp;
    Vec3 boundsMin{-1.0f, -1.0f, -1.0f};
    Vec3 boundsMax{1.0f, 1.0f, 1.0f};
    float radius = 0.0f;
    Vec3 centre;

protected:
    // True when the mesh lies outside the current camera's frustum.
    bool OutsideView();
    MeshData* meshData;
    std::vector<SubMeshRenderRecord> records;
};
