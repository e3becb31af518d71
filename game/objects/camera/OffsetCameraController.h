#pragma once
// A camera rigidly offset from its target, looking at a point ahead along the target's forward
// axis.
#include "game/objects/camera/CameraController.h"

class OffsetCameraController : public CameraController {
public:
    // How far ahead of the eye the focus lies.
    static constexpr float LookAhead = 10.0f;

    explicit OffsetCameraController(CameraSettings* settings) : CameraController(settings) {}

    void Update() override;
};
