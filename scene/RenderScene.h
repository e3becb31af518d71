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
    // renderable submit and flushes the queue. Nothing without the System's renderer.
    void Render();

    std::array<int32_t, LightListCount> lightLimits{};
    float cullRadiusLimit = 0.0f;

private:
    Vec3 forwardAxis{0.0f, 1.0f, 0.0f};
    Vec3 upAxis{0.0f, 0.0f, 1.0f};
    bool rightHanded = false;
    CameraNode* camera = nullptr;
    std::vector<Renderable*> renderables;
    std::vector<const LightDescription*> lights;
};
