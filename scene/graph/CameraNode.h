#pragma once
// The scene's camera: a free scene node with its view, projection and view-projection, the
// projection's parameters, its world axes and six frustum planes. The scene updates it at the
// start of every render; the conversions between screen and world read the last update.
#include "engine/core/Geometry.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/graph/SceneNode.h"

#include "render/driver/ScreenPoint.h"

#include <array>
#include <cstdint>

class CameraNode : public SceneNode {
public:
    // Order of frustumPlanes; the normals point out of the frustum.
    enum { FarPlane = 0, NearPlane, LeftPlane, RightPlane, BottomPlane, TopPlane, PlaneCount };

    CameraNode() : CameraNode(Vec3{}, Quat{}) {}
    CameraNode(const Vec3& position, const Quat& rotation);

    // View, projection when a parameter changed, then the renderer's matrices and camera and
    // the frustum planes.
    void Update();
    // The world matrix and, when the world rotation moved, the world axes.
    void UpdateTransform();

    const Vec3& GetWorldPosition() const { return worldPosition; }
    // The screen point of a world point; false when it lies behind the camera or at w = 0.
    bool WorldToScreen(const Vec3& world, ScreenPoint& screen) const;
    // The same with the depth, 0 to 1, in out.z.
    bool WorldToScreen(const Vec3& world, Vec3& out) const;
    // Where the screen point meets the near plane (out[0]) and the far plane (out[1]).
    void ScreenPointToRay(Vec3 out[2], float sx, float sy) const;
    // The world point of a screen point at a depth from 0 to 1.
    Vec3 Unproject(float sx, float sy, float depth) const;
    // Turns to the angles and moves so that the target stays as far ahead as the camera was.
    void OrbitTo(float a0, float a1, float a2, const Vec3& target);

    // The current render scene's axes carried into the world by the camera's rotation (a camera
    // is a root node); zero without a current scene.
    Vec3 GetWorldForward() const;
    Vec3 GetWorldUp() const;
    Vec3 GetWorldRight() const;

    // Viewport width over height; the oriented ratio is its inverse on rotated displays.
    void SetAspectRatio(float ratio);
    float GetAspectRatio() const { return aspectRatio; }
    void SetFieldOfView(float radians);
    void SetClipPlanes(float nearDistance, float farDistance);
    void SetOrthographic(bool on, float zoom);

    Quat viewRotation; // combined with the node rotation when the view is built
    Vec3 worldForward, worldUp, worldRight;
    uint8_t axesStamp = 0; // rotation byte of worldStamp when the axes were computed
    uint8_t orthographic = 0;
    Matrix4 viewMatrix;
    Matrix4 orientedViewMatrix;
    Matrix4 projectionMatrix;
    Matrix4 orientedProjectionMatrix;
    Matrix4 viewProjectionMatrix;
    uint8_t projectionDirty = 1;
    // The display orientation the oriented projection was built for: a turn of the display
    // rebuilds it, whether or not anything else about the lens changed.
    int projectionOrientation = 0;
    float aspectRatio = DefaultAspectRatio;
    float orientedAspectRatio = DefaultAspectRatio;
    float horizontalFieldOfView = 0.0f;
    float fieldOfView = DefaultFieldOfView; // vertical, radians
    float nearPlane = DefaultNearPlane;
    float farPlane = DefaultFarPlane;
    float orthoZoom = 1.0f; // viewport pixels per world unit when orthographic
    Vec3 worldPosition;
    std::array<Plane, PlaneCount> frustumPlanes;

    static constexpr float DefaultFieldOfView = 0.7853982f; // a quarter turn over two
    static constexpr float DefaultNearPlane = 1.0f;
    static constexpr float DefaultFarPlane = 10000.0f;
    static constexpr float DefaultAspectRatio = 4.0f / 3.0f;

private:
    void UpdateView();
    void UpdateProjection();
    void UpdateFrustumPlanes();
    // One of the scene's axes through the camera's rotation, normalised.
    Vec3 SceneAxisInWorld(int axis) const;
};
