#pragma once
// A follow camera on a target, as the World's default camera is: 5 behind it, looking at a point
// 2 above it; made current on the manager and placed once.
#include "game/objects/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"

inline CameraSettings FollowCamera(CameraTarget* target) {
    CameraSettings follow;
    follow.cameraType = CameraManager::FollowCameraType;
    follow.target1 = target;
    follow.cameraOffset = {0, -5, 0};
    follow.focusOffset = {0, 0, 2};
    return follow;
}

// follow must outlive the manager's use of it.
inline void FollowWith(CameraManager& manager, CameraSettings& follow) {
    manager.SetCamera(&follow, -1, 1.0f, -1, false);
    manager.Update();
}
