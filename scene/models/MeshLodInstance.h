#pragma once
// The meshes of one mesh group in a model instance: one per LOD slot of the group, and the mesh
// to draw for each LOD level 1 to 5, with the gaps filled from the neighbouring slots.
#include <array>
#include <cstdint>
#include <memory>

class Mesh;
class ModelInstance;
class SceneNode;
struct MeshGroupRecord;

class MeshLodInstance {
public:
    static constexpr int SlotCount = 6;
    static constexpr uint32_t MaxLevel = 5;

    explicit MeshLodInstance(ModelInstance* instance) : owner(instance) {}
    // A copy for another instance (null: the source's); meshes are cloned.
    MeshLodInstance(const MeshLodInstance& source, ModelInstance* instance);
    ~MeshLodInstance();
    MeshLodInstance(const MeshLodInstance&) = delete;
    MeshLodInstance& operator=(const MeshLodInstance&) = delete;

    void BuildFromGroup(const MeshGroupRecord& group);
    // Levels 1 to 5 take their slot's mesh, the base mesh up to the instance's highest level,
    // or the nearest slot above, then below.
    void FillLodGaps();
    // Draws the mesh of the instance's level, capped at lodCount.
    void Render();
    void NotifyRenderItems(int slot);
    void NotifyAllRenderItems();
    // The mesh drawn at a level (null when none).
    Mesh* GetLodMesh(uint32_t level) const {
        return level <= MaxLevel ? lodMeshes[level] : nullptr;
    }

    ModelInstance* owner;
    std::array<std::unique_ptr<Mesh>, SlotCount> meshes;
    std::array<Mesh*, SlotCount> lodMeshes{};
    SceneNode* node = nullptr;
    uint16_t nodeIndex = 0;
    uint16_t lodCount = 1;

private:
    void FindNode();
};
