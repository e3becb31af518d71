#pragma once
// The lens of the scene tests' cameras: a 90-degree square view, so a point d units ahead
// reaches the viewport's edge d units off the axis.
#include "scene/graph/CameraNode.h"

constexpr float QuarterTurn = 1.5707963f;

inline void SetSquareLens(CameraNode& camera, float nearPlane, float farPlane) {
    camera.SetFieldOfView(QuarterTurn);
    camera.SetAspectRatio(1.0f);
    camera.SetClipPlanes(nearPlane, farPlane);
}
