#pragma once
// An orbit camera on a target, as the World's default camera is: offset (0, -5, 0), so that it
// stands 5 along +y from a focus 2 above the target and looks back along -y; made current on
// the manager and placed once.
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"

inline CameraSettings FollowCamera(CameraTarget* target) {
    CameraSettings follow;
    follow.cameraType = CameraSettings::OrbitCamera;
    follow.target1 = target;
    follow.cameraOffset = {0, -5, 0};
    follow.focusOffset = {0, 0, 2};
    follow.fov = 1.0471976f;
    follow.interpolationSpeed = 1.0f;
    return follow;
}

// follow must outlive the manager's use of it.
inline void FollowWith(CameraManager& manager, CameraSettings& follow) {
    manager.SetCamera(&follow, -1, 1.0f, -1, false);
    manager.Update();
}
