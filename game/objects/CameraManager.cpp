#include "game/objects/CameraManager.h"

#include "scene/graph/CameraNode.h"

namespace {

// Blends shorter than this switch at once.
constexpr int32_t MinimumBlendMs = 1;

} // namespace

void CameraManager::SetCamera(const CameraSettings& settings, int32_t blendMs, float weight,
                              int32_t /*slot*/, int32_t pushFlag) {
    const Controller controller{settings, blendMs, weight};
    if (blendMs < MinimumBlendMs && pushFlag == 0 && !controllers.empty()) {
        controllers.back() = controller;
        return;
    }
    controllers.push_back(controller);
}

const CameraManager::Controller* CameraManager::GetActiveController() const {
    return controllers.empty() ? nullptr : &controllers.back();
}

void CameraManager::Apply() {
    if (camera) camera->Update();
}
