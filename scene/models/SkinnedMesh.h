#pragma once
// The mesh of a model instance over skinned mesh data: whenever the instance's pose changed,
// each sub-mesh is skinned on the CPU from its bones' world matrices into a dynamic geometry
// buffer of its own (in world space), which shares colours, texture coordinates and indices
// with the sub-mesh's geometry. Its bounds are built from the sub-mesh centres and the bones.
#include "scene/models/Mesh.h"

#include <vector>

class Renderer;

class SkinnedMesh : public Mesh {
public:
    // The skin stamp of a sub-mesh not skinned since its buffer was made.
    static constexpr uint32_t NotSkinned = 0;

    SkinnedMesh(MeshLodInstance* group, MeshData* data);
    ~SkinnedMesh() override;

    Mesh* Clone(MeshLodInstance* group) const override;
    void Render() override;
    void UpdateBounds() override;
    void CreateRenderItem(uint32_t i) override;
    void ReleaseRenderItem(uint32_t i) override;

    // Skins sub-mesh i when the instance's pose changed since its last skinning; false when
    // the sub-mesh cannot be skinned (a node outside the instance's table).
    bool SkinSubMeshVertices(uint32_t i);
    void SubmitSkinnedSubMesh(uint32_t i);
    // Lines from each bone to its child bones of the same sub-mesh, coloured by LOD level.
    void DrawSkeleton(Renderer& renderer) const;
    uint32_t GetSkinCount() const { return skinCount; }

private:
    void BuildBoneLists();

    std::vector<uint32_t> skinStamps;
    std::vector<SceneNode*> subMeshNodes;
    std::vector<std::vector<SceneNode*>> boneNodes;
    // Sub-meshes whose own node or a bone's node lies outside the instance's table are skipped.
    std::vector<uint8_t> skinnable;
    uint32_t skinCount = 0;
};
