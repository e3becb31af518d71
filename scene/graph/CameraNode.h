#pragma once
// The least camera: a world position and rotation, its lens, the view and projection it gives
// the renderer, and the projection of world points to the screen.
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include "render/driver/ScreenPoint.h"

class CameraNode {
public:
    CameraNode() = default;
    CameraNode(const Vec3& position, const Quat& rotation)
        : worldPosition(position), rotation(rotation) {}

    // Becomes the renderer's camera and sets its view (matrix 1) and projection (matrix 2).
    void Update();
    const Vec3& GetWorldPosition() const { return worldPosition; }
    // The screen point of a world point; false when it lies behind the camera.
    bool WorldToScreen(const Vec3& world, ScreenPoint& screen) const;
    // The current render scene's forward axis carried into the world by the camera's rotation;
    // zero without a current scene.
    Vec3 GetWorldForward() const;
    // Viewport width over height.
    void SetAspectRatio(float ratio) { aspectRatio = ratio; }
    float GetAspectRatio() const { return aspectRatio; }

    Vec3 worldPosition;
    Quat rotation;
    float fieldOfView = DefaultFieldOfView; // vertical, radians
    float nearPlane = DefaultNearPlane;
    float farPlane = DefaultFarPlane;
    Matrix4 view;
    Matrix4 projection;

    static constexpr float DefaultFieldOfView = 0.7853982f; // a quarter turn over two
    static constexpr float DefaultNearPlane = 1.0f;
    static constexpr float DefaultFarPlane = 10000.0f;
    static constexpr float DefaultAspectRatio = 4.0f / 3.0f;

private:
    float aspectRatio = DefaultAspectRatio;
};
