#pragma once
// A placed copy of a model: a scene node per node record, its own copies of the model's
// materials, a LOD group per mesh group and the model's dummy nodes. Each frame it keeps its
// node tree and bounds current, picks its level of detail and a baked light, and submits its
// meshes. The default-constructed instance has no model and draws nothing.
#include "render/driver/Material.h"
#include "scene/graph/Renderable.h"
#include "scene/graph/SceneNode.h"
#include "scene/graph/SceneNodeOwner.h"
#include "scene/models/ModelDummy.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MeshLodInstance;
class ModelData;
struct LightDescription;

class ModelInstance : public Renderable, public SceneNodeOwner {
public:
    static constexpr uint32_t InitialCounters = 412;
    static constexpr uint32_t InitialHierarchyStamp = 4123;
    static constexpr uint32_t InitialBoundsStamp = 41;
    static constexpr uint8_t FinestLod = 1;
    static constexpr uint8_t CoarsestLod = 5;

    explicit ModelInstance(ModelData* source = nullptr);
    ~ModelInstance() override;
    ModelInstance(const ModelInstance&) = delete;
    ModelInstance& operator=(const ModelInstance&) = delete;

    bool Update() override;
    void Render() override;
    void PostRender() override;
    void OnHide() override;
    virtual void NotifyLodRenderItems(int slot);

    // Gives back the render items not submitted for at least frames renderer frames; true when
    // one was given back.
    virtual bool ReleaseIdleRenderItems(uint32_t frames);
    // Gives back every render item (after a lost graphics context); the next draw makes new ones.
    virtual void ReleaseAllRenderItems();

    ModelData* GetModel() const { return model; }
    // The x scale of the aim overlays' root on this device's screen-size class; the game sets
    // it at start-up, 1 until then.
    static void SetAimOverlayScale(float scale) { aimOverlayScale = scale; }
    static float GetAimOverlayScale() { return aimOverlayScale; }
    // Whether the model is one of the sights drawn over the view when aiming.
    static bool IsAimOverlay(const ModelData* model);
    uint32_t GetMeshGroupCount() const { return uint32_t(meshGroups.size()); }
    MeshLodInstance* GetMeshGroup(uint32_t i) const {
        return i < meshGroups.size() ? meshGroups[i].get() : nullptr;
    }
    uint32_t GetMaterialCount() const { return uint32_t(materials.size()); }
    Material* GetMaterial(uint32_t i) const { return materials[i].get(); }
    int32_t FindMaterialIndex(const PooledString& name) const;
    Material* FindMaterial(const PooledString& name) const;
    void SetAllMaterials(const Material& material);
    int32_t FindNodeIndex(const PooledString& name) const;
    SceneNode* GetNode(uint32_t i) const { return i < nodes.size() ? nodes[i] : nullptr; }
    const ModelDummy* FindDummy(const PooledString& name, uint32_t n) const;
    uint32_t CountDummies(const PooledString& name) const;
    // The dummies in name order (numbers within a name ascending).
    uint32_t GetDummyCount() const { return uint32_t(dummies.size()); }
    const ModelDummy& GetDummy(uint32_t i) const { return dummies[i]; }
    SceneNode* FindNearestNode(const Vec3& point) const;
    void RemoveMeshesOf(const SceneNode* node);
    void ComputeBounds();
    // The node tree's world matrices and the bounds, each rebuilt only when a counter moved.
    void UpdateHierarchyAndBounds();
    void RefreshDummyNodes();
    void ResetDummyNodes();
    // The level the distance rule moves to from the current one.
    uint8_t DistanceLod(float distance, float radius) const;

    float screenSize = 0.0f;
    float lodMargin = 0.0f;
    float radiusSpread = 0.0f;
    float minRadius;
    float maxRadius;
    float cullDistance;
    std::array<float, 4> lodDistances{30.0f, 50.0f, 70.0f, 90.0f};
    uint8_t screenSizeLod = 0;
    uint8_t lod = FinestLod;
    uint8_t maxLod = FinestLod;
    uint8_t wasInView = 0;
    uint32_t hierarchyStamp = InitialHierarchyStamp;
    uint32_t boundsStamp = InitialBoundsStamp;
    Vec3 initialBoundsMin{-1.0f, -1.0f, -1.0f};
    Vec3 initialBoundsMax{1.0f, 1.0f, 1.0f};
    uint8_t hasInitialBounds = 0;
    uint8_t isAttached = 0;
    const LightDescription* lightData = nullptr;
    uint8_t useLightData = 0;
    uint8_t highlight = 0;
    uint8_t sortGroup = 0;

private:
    void BindNodes();
    void RequestAttributes();

    ModelData* model;
    static inline float aimOverlayScale = 1.0f;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<ModelDummy> dummies;
    std::unique_ptr<SceneNode[]> nodeStore;
    std::vector<std::unique_ptr<MeshLodInstance>> meshGroups;
};
