#pragma once
// The least camera: a world position and the view and projection it gives the renderer, and
// the projection of world points to the screen.
#include "engine/core/Matrix4.h"
#include "engine/core/Vec3.h"

#include "render/driver/ScreenPoint.h"

class CameraNode {
public:
    // Becomes the renderer's camera and sets its view (matrix 1) and projection (matrix 2).
    void Update();
    const Vec3& GetWorldPosition() const { return worldPosition; }
    // The screen point of a world point; false when it lies behind the camera.
    bool WorldToScreen(const Vec3& world, ScreenPoint& screen) const;

    Vec3 worldPosition;
    Matrix4 view;
    Matrix4 projection;
};
