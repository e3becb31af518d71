#pragma once
// A camera whose eye keeps a horizontal distance and a height from the focus, swung around it by
// the controller's rotation; obstacles zoom it in, and it zooms out again once they are gone.
#include "game/objects/camera/CameraController.h"

class ChaseCameraController : public CameraController {
public:
    // The zoom never goes below this fraction of the distance.
    static constexpr float LeastZoom = 0.1f;
    // How much of the way per step the zoom moves toward what the obstacle test allows.
    static constexpr float ZoomSpeed = 0.2f;
    // A hit shrinks the kept zoom by this before the step toward the allowed distance.
    static constexpr float HitZoomShrink = 0.64f;
    // The height the focus moves to as the camera is pushed in.
    static constexpr float ZoomedFocusHeight = 1.8f;
    // The base follows the view only while the zoom is above this.
    static constexpr float AlignZoom = 0.5f;

    explicit ChaseCameraController(CameraSettings* settings) : CameraController(settings) {}

    void Update() override;
    // Limits the pitch, stands the eye on the line from the focus along the rotation's forward
    // axis and sets the rotation. A locked look-at ignores it, eye and all.
    void SetRotation(const Quat& q) override;

    // The focus at zoom z: as the camera is pushed in, the sideways part of the focus offset
    // shrinks and its height moves toward ZoomedFocusHeight.
    Vec3 ComputeFocus(float z) const;
    // One placement of focus and eye at the current zoom.
    void UpdateCore();
    // Makes the base rotation look along the view, so the camera trails like a leash.
    void AlignBaseRotation();

    float zoom = 1.0f;      // fraction of the distance kept from the focus
    float focusZoom = 0.0f; // the zoom that shapes the focus offset
    float extraHeight = 0.0f;
    bool collisionEnabled = true;
};
