#pragma once
// A camera whose eye stays where the camera object stands and turns to follow its target.
#include "game/objects/camera/CameraController.h"

class FixedCameraController : public CameraController {
public:
    // The eye is the settings' camera offset: a fixed camera object's own position.
    explicit FixedCameraController(CameraSettings* settings);

    void Update() override;
};
