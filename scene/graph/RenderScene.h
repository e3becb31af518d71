#pragma once
// The scene that draws a level: its camera, its lights, its baked light descriptions and its
// renderables. Constructing or rendering it makes it the current render scene; the pointer is
// cleared when it goes.
#include "engine/core/Geometry.h"
#include "engine/core/Vec3.h"
#include "scene/graph/LightDescription.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CameraNode;
class LightNode;
class Renderable;

class RenderScene {
public:
    // The light buckets whose per-frame limits the level sets.
    static constexpr int LightListCount = 3;
    static constexpr size_t ReservedRenderables = 1000;
    static constexpr size_t ReservedLights = 20;

    RenderScene();
    // A destroyed current scene leaves no current scene behind.
    ~RenderScene();
    RenderScene(const RenderScene&) = delete;
    RenderScene& operator=(const RenderScene&) = delete;

    // The current scene (the last constructed or rendering one), or null.
    static RenderScene* GetCurrent() { return current; }
    static RenderScene* GetInstance() { return current; }
    // Makes scene (which may be null) the current one, as a second scene's caller restores.
    static void SetCurrent(RenderScene* scene) { current = scene; }

    void SetWorldAxes(const Vec3& forward, const Vec3& up, bool rightHanded);
    const Vec3& GetForwardAxis() const { return forwardAxis; }
    const Vec3& GetUpAxis() const { return upAxis; }
    // forward x up when right-handed, else up x forward.
    const Vec3& GetRightAxis() const { return rightAxis; }
    bool IsRightHanded() const { return rightHanded; }

    void SetCamera(CameraNode* node) { camera = node; }
    CameraNode* GetCamera() const { return camera; }

    // Not owned; a renderable or light added twice is kept once, null is ignored.
    void AddRenderable(Renderable* renderable);
    void RemoveRenderable(Renderable* renderable);
    size_t GetRenderableCount() const { return renderables.size(); }
    // The light joins the first list when its inFirstList flag is set, else the second.
    void AddLight(LightNode* light);
    void RemoveLight(LightNode* light);
    // Entry i of the second list, or null.
    LightNode* GetLight(size_t i) const;

    // Baked light descriptions, owned by value.
    void AddLightData(const LightDescription& description);
    void ClearLightData() { lightData.clear(); }
    const std::vector<LightDescription>& GetLightData() const { return lightData; }
    // The nearest baked light whose range covers the renderable's centre, its attenuated
    // colour written; null when none covers it.
    LightDescription* FindNearestLightData(const Renderable& renderable);

    // With a point, lights are measured from it; null measures them from the camera again.
    void SetViewPosition(const Vec3* point);
    const Vec3& GetViewPosition();

    void NotifyAllHidden();

    // Updates the camera, hands the renderer the frame's lights, lets every visible renderable
    // that wants it and survives culling render, and flushes the queue.
    void Render();
    // True when the renderable is outside the camera's frustum or beyond the cull distance;
    // writes its cameraDistance and cullState.
    bool Cull(Renderable& renderable) const;
    // A sphere against the camera's frustum planes: 1 culled, 2 intersecting, 0 inside. Needs a
    // camera.
    uint8_t ClassifySphere(const Vec3& centre, float radius) const;

    // The most lights taken per frame from each bucket.
    static constexpr int32_t NoLightLimit = 999;
    std::array<int32_t, LightListCount> lightLimits{NoLightLimit, NoLightLimit, NoLightLimit};
    static constexpr float DefaultCullDistance = 999999.0f;
    float cullDistance = DefaultCullDistance;
    // Only renderables with a radius up to this may be culled by distance.
    float maxCullRadius = 0.0f;
    float distanceScale = 1.0f; // the camera's field of view against 45 degrees

private:
    struct BucketEntry {
        LightNode* light;
        float distance;
    };
    void UpdateLights();
    void CollectLight(LightNode* light);
    bool CullLight(LightNode& light);

    Vec3 forwardAxis{0.0f, 1.0f, 0.0f};
    Vec3 upAxis{0.0f, 0.0f, 1.0f};
    Vec3 rightAxis{1.0f, 0.0f, 0.0f};
    bool rightHanded = true;
    std::vector<LightNode*> firstLights;
    std::vector<LightNode*> secondLights;
    std::vector<LightDescription> lightData;
    std::vector<Renderable*> renderables;
    CameraNode* camera = nullptr;
    Vec3 viewPosition;
    uint8_t viewPositionFixed = 0;
    std::array<std::vector<BucketEntry>, LightListCount> lightBuckets;

    static inline RenderScene* current = nullptr;
};
