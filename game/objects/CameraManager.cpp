#include "game/objects/CameraManager.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "game/objects/CameraSettings.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "world/CameraTarget.h"

namespace {

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The rotation that carries the scene's forward and up axes onto forward and the up nearest
// to worldUp; false when forward is zero or along worldUp.
bool RotationLookingAlong(Quat& out, Vec3 forward, const Vec3& sceneForward, const Vec3& sceneUp) {
    Vec3Normalize(forward);
    Vec3 right = Cross(forward, sceneUp);
    if (right.x == 0.0f && right.y == 0.0f && right.z == 0.0f) return false;
    Vec3Normalize(right);
    const Vec3 up = Cross(right, forward);
    const Vec3 sceneRight = Cross(sceneForward, sceneUp);
    // Row i of the row-vector matrix is the image of axis i: the sum over the three scene axes
    // of their i-th component times their image.
    const Vec3 from[3] = {sceneForward, sceneUp, sceneRight};
    const Vec3 to[3] = {forward, up, right};
    Matrix4 m;
    for (int i = 0; i < 3; ++i) {
        float row[3] = {0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            const float c = i == 0 ? from[k].x : i == 1 ? from[k].y : from[k].z;
            row[0] += c * to[k].x;
            row[1] += c * to[k].y;
            row[2] += c * to[k].z;
        }
        m.m[4 * i + 0] = row[0];
        m.m[4 * i + 1] = row[1];
        m.m[4 * i + 2] = row[2];
    }
    QuaternionFromMatrix(out, m);
    return true;
}

} // namespace

void CameraManager::SetCamera(CameraSettings* camera, int32_t blendMs, float smoothing,
                              int32_t rampMs, bool /*blendFromPrevious*/) {
    if (!camera || camera->cameraType < CameraSettings::FirstCameraType ||
        camera->cameraType > CameraSettings::LastCameraType) {
        return;
    }
    smoothingStart = smoothing;
    smoothingRampMs = rampMs;
    const CameraController controller{camera, 0};
    if (controllers.empty()) {
        controllers.push_back(controller);
        return;
    }
    if (blendMs > 0 && controllers.size() < MaxControllers) {
        controllers.back().blendDurationMs = blendMs;
        controllers.push_back(controller);
        return;
    }
    controllers.back() = controller;
}

const CameraManager::CameraController* CameraManager::GetActiveController() const {
    return controllers.empty() ? nullptr : &controllers.back();
}

CameraSettings* CameraManager::GetActiveCamera() const {
    return controllers.empty() ? nullptr : controllers.back().settings;
}

void CameraManager::Update() {
    ++updateCount;
    const CameraSettings* camera = GetActiveCamera();
    if (!cameraNode || !camera || camera->cameraType != FollowCameraType || !camera->target1)
        return;
    const Vec3& position = camera->target1->GetTargetPosition();
    const Quat& rotation = camera->target1->GetTargetRotation();
    Vec3 offset;
    QuaternionRotateVector(offset, rotation, camera->cameraOffset);
    const Vec3 eye{position.x + offset.x, position.y + offset.y, position.z + offset.z};
    const Vec3 focus{position.x + camera->focusOffset.x, position.y + camera->focusOffset.y,
                     position.z + camera->focusOffset.z};
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 sceneForward = scene ? scene->GetForwardAxis() : Vec3{0.0f, -1.0f, 0.0f};
    const Vec3 sceneUp = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    Quat look;
    if (!RotationLookingAlong(look, {focus.x - eye.x, focus.y - eye.y, focus.z - eye.z},
                              sceneForward, sceneUp))
        return;
    cameraNode->SetPositionRotation(eye, look);
}
