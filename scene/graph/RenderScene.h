#pragma once
// The scene that draws a level: its camera, its lights and its renderables. Constructing it
// makes it the current render scene; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CameraNode;
class Renderable;
struct LightDescription;

class RenderScene : public InstanceHolder<RenderScene> {
public:
    // The three light lists whose per-frame limits the level sets.
    static constexpr int LightListCount = 3;

    void SetWorldAxes(const Vec3& forward, const Vec3& up, bool rightHanded);
    const Vec3& GetForwardAxis() const { return forwardAxis; }
    const Vec3& GetUpAxis() const { return upAxis; }
    // forward x up when right-handed, else up x forward.
    const Vec3& GetRightAxis() const { return rightAxis; }
    bool IsRightHanded() const { return rightHanded; }

    void SetCamera(CameraNode* node) { camera = node; }
    CameraNode* GetCamera() const { return camera; }

    // Not owned; a renderable or light added twice is kept once.
    void AddRenderable(Renderable* renderable);
    void RemoveRenderable(Renderable* renderable);
    void AddLight(const LightDescription* light);
    void RemoveLight(const LightDescription* light);
    size_t GetRenderableCount() const { return renderables.size(); }

    // Applies the camera, hands the renderer the scene's lights up to its maximum, lets every
    // visible renderable that wants it render and flushes the queue. Nothing without the
    // System's renderer.
    void Render();

    // The most lights taken per frame from each list.
    static constexpr int32_t NoLightLimit = 999;
    std::array<int32_t, LightListCount> lightLimits{NoLightLimit, NoLightLimit, NoLightLimit};
    // Only renderables with a radius up to this may be culled by distance.
    float maxCullRadius = 0.0f;

private:
    Vec3 forwardAxis{0.0f, 1.0f, 0.0f};
    Vec3 upAxis{0.0f, 0.0f, 1.0f};
    Vec3 rightAxis{1.0f, 0.0f, 0.0f};
    bool rightHanded = true;
    CameraNode* camera = nullptr;
    std::vector<Renderable*> renderables;
    std::vector<const LightDescription*> lights;
};
