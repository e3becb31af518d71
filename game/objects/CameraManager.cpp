#include "game/objects/CameraManager.h"

#include "game/objects/CameraSettings.h"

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
