#pragma once
// Draws many small models (the characters' blob shadows) with one draw call: every frame the
// registered models that are visible and near the camera are merged, in world space, into one
// vertex array and one index array, handed to the renderer through one render item with one
// material. It is a renderable of the scene current at its construction and is reached through
// GetInstance from construction to destruction; the World makes it after its scene and camera.
// The models stay their owners'; a registered model must not also be in the scene's own list.
#include "engine/core/InstanceHolder.h"
#include "scene/graph/Renderable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GeometryBuffer;
class Material;
struct Matrix4;
class ModelInstance;
class RenderItem;
class RenderScene;
struct SubMeshCpuCopy;

class SceneBatch : public Renderable, public InstanceHolder<SceneBatch> {
public:
    // Only models whose bounding sphere comes this near the camera are merged.
    static constexpr float BatchRadius = 30.0f;
    // Indices are 16-bit: a model that would take the merged vertices past this is left out,
    // with every model after it, for that frame.
    static constexpr size_t MaxVertices = 65536;
    // Positions, normals and the first texture-coordinate set.
    static constexpr uint32_t GeometryMask = 0x83;

    SceneBatch();
    ~SceneBatch() override;
    SceneBatch(const SceneBatch&) = delete;
    SceneBatch& operator=(const SceneBatch&) = delete;

    // Centres the batch on the camera; never culled.
    bool Update() override;
    // Merges the models of this frame.
    void Render() override;
    // Hands the merged arrays over and submits the one item, when anything was merged.
    void PostRender() override;

    // No duplicate check: a model added twice is merged twice.
    void Add(ModelInstance* instance);
    // Removes the first entry of the model; nothing when it is absent.
    void Remove(ModelInstance* instance);
    // Not owned; null keeps the item's material.
    void SetMaterial(Material* newMaterial);

    size_t GetInstanceCount() const { return instances.size(); }
    size_t GetVertexCount() const { return positions.size(); }
    size_t GetIndexCount() const { return indices.size(); }
    // The bytes of the arrays the last PostRender handed to the renderer.
    size_t GetSubmittedBytes() const { return submittedBytes; }
    // The merged world-space position of vertex i (x, y, z, w).
    const float* GetPosition(size_t i) const { return &positions[i].x; }
    RenderItem* GetRenderItem() const { return renderItem; }
    Material* GetMaterial() const { return material; }

private:
    struct Float4 {
        float x, y, z, w;
    };
    struct TexCoord {
        float u, v;
    };
    // A sub-mesh of the model being merged and its node's world matrix.
    struct Piece {
        const SubMeshCpuCopy* copy;
        const Matrix4* world;
    };
    // Appends the model's meshes of its current level; false when the vertex limit left it out.
    bool Merge(ModelInstance& instance);

    std::vector<ModelInstance*> instances;
    std::vector<Float4> positions;
    std::vector<Float4> normals;
    std::vector<TexCoord> texCoords;
    std::vector<uint16_t> indices;
    std::vector<Piece> pieces;
    RenderItem* renderItem = nullptr;
    GeometryBuffer* geometryBuffer = nullptr;
    Material* material = nullptr;
    // The scene it joined; it leaves only that one, and only while it is still current.
    RenderScene* scene = nullptr;
    size_t submittedBytes = 0;
    bool limitLogged = false;
};
