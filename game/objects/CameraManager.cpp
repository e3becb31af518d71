/*
 * Keeps the activated cameras as a stack and turns the top one into a placement of the scene's
 * camera node. SetCamera only edits the stack, while Update reads its top and does the geometry,
 * so a newly set camera moves the node no sooner than the next Update. The stack holds plain
 * pointers, so a camera must outlive its entry.
 */
#include "game/objects/CameraManager.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "world/CameraTarget.h"

namespace {

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The camera node's rotation that looks along forward with the up nearest to up: it carries
// the world's directions into the view, where the camera looks down -z with y up. False when
// forward is zero or along up.
bool RotationLookingAlong(Quat& out, Vec3 forward, const Vec3& up) {
    Vec3Normalize(forward);
    Vec3 right = Cross(forward, up);
    if (right.x == 0.0f && right.y == 0.0f && right.z == 0.0f) return false;
    Vec3Normalize(right);
    // Already of unit length, as right and forward are perpendicular unit vectors. Looking along
    // (0, 1, 0) with up (0, 0, 1) gives right (1, 0, 0) and viewUp (0, 0, 1).
    const Vec3 viewUp = Cross(right, forward);
    // Row vectors: the columns are the world's right, up and back.
    const Vec3 columns[3] = {right, viewUp, {-forward.x, -forward.y, -forward.z}};
    Matrix4 m;
    for (int c = 0; c < 3; ++c) {
        m.m[0 + c] = columns[c].x;
        m.m[4 + c] = columns[c].y;
        m.m[8 + c] = columns[c].z;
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
    // The blend time goes to the covered controller, while the new one starts with 0. With 9
    // controllers stacked, a blend of 500 ms fails the size test and falls through to the cut,
    // which replaces only the top and leaves those below.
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
    // Only the camera offset turns with the target; the focus offset below is added along the
    // world's axes.
    QuaternionRotateVector(offset, rotation, camera->cameraOffset);
    const Vec3 eye{position.x + offset.x, position.y + offset.y, position.z + offset.z};
    const Vec3 focus{position.x + camera->focusOffset.x, position.y + camera->focusOffset.y,
                     position.z + camera->focusOffset.z};
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 up = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    Quat look;
    // When eye and focus coincide, or the line between them runs along up, the node keeps its last
    // placement.
    if (!RotationLookingAlong(look, {focus.x - eye.x, focus.y - eye.y, focus.z - eye.z}, up))
        return;
    cameraNode->SetPositionRotation(eye, look);
}
