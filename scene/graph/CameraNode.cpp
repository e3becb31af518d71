#include "scene/graph/CameraNode.h"

#include "engine/core/System.h"
#include "render/driver/Rect.h"
#include "render/driver/Renderer.h"
#include "scene/graph/RenderScene.h"

#include <cmath>

namespace {

// The renderer's matrix kinds that a camera sets.
constexpr int ViewMatrixKind = 1;
constexpr int ProjectionMatrixKind = 2;

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

} // namespace

void CameraNode::Update() {
    Renderer* renderer = SystemRenderer();
    if (!renderer) return;
    renderer->camera = this;
    renderer->SetMatrix(ViewMatrixKind, &view);
    renderer->SetMatrix(ProjectionMatrixKind, &projection);
    // Reading the records back brings the derived matrices up to date.
    renderer->GetMatrixRecord(ProjectionMatrixKind);
    renderer->GetMatrixRecord(ViewMatrixKind);
}

bool CameraNode::WorldToScreen(const Vec3& world, ScreenPoint& screen) const {
    Renderer* renderer = SystemRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return false;
    Matrix4 viewProjection;
    MultiplyMatrix4(viewProjection, projection, view);
    const float point[4] = {world.x, world.y, world.z, 1.0f};
    float clip[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) clip[j] += point[i] * viewProjection.m[4 * i + j];
    }
    // Behind the camera, or a projection that gives no point.
    if (!(clip[3] > 0.0f)) return false;
    const float ndcX = clip[0] / clip[3];
    const float ndcY = clip[1] / clip[3];
    if (!std::isfinite(ndcX) || !std::isfinite(ndcY)) return false;
    screen.x = static_cast<float>(viewport->left) +
               (ndcX + 1.0f) * 0.5f * static_cast<float>(viewport->Width());
    screen.y = static_cast<float>(viewport->top) +
               (1.0f - ndcY) * 0.5f * static_cast<float>(viewport->Height());
    return true;
}

Vec3 CameraNode::GetWorldForward() const {
    const RenderScene* scene = RenderScene::GetInstance();
    if (!scene) return Vec3{};
    Vec3 forward;
    QuaternionRotateVector(forward, rotation, scene->GetForwardAxis());
    Vec3Normalize(forward);
    return forward;
}
