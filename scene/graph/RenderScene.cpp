#include "scene/graph/RenderScene.h"

#include "engine/core/System.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/Renderable.h"

#include <algorithm>

namespace {

template <class T>
void AddOnce(std::vector<T>& list, T item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T>& list, T item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void RenderScene::SetWorldAxes(const Vec3& forward, const Vec3& up, bool rightHandedAxes) {
    forwardAxis = forward;
    upAxis = up;
    rightHanded = rightHandedAxes;
    const Vec3& a = rightHanded ? forward : up;
    const Vec3& b = rightHanded ? up : forward;
    rightAxis = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void RenderScene::AddRenderable(Renderable* renderable) {
    AddOnce(renderables, renderable);
}

void RenderScene::RemoveRenderable(Renderable* renderable) {
    RemoveFrom(renderables, renderable);
}

void RenderScene::AddLight(const LightDescription* light) {
    AddOnce(lights, light);
}

void RenderScene::RemoveLight(const LightDescription* light) {
    RemoveFrom(lights, light);
}

void RenderScene::Render() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (!renderer) return;
    if (camera) camera->Update();
    renderer->ResetLights();
    const size_t maxLights = static_cast<size_t>(std::max(renderer->GetMaxLights(), 0));
    for (size_t i = 0; i < lights.size() && i < maxLights; ++i) renderer->AddLight(*lights[i]);
    for (Renderable* renderable : renderables) {
        if (!renderable->visible || !renderable->Update()) continue;
        renderable->Render();
        renderable->PostRender();
    }
    renderer->FlushQueue();
}
