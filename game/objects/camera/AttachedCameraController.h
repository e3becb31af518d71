#pragma once
// A camera on the eye node of the object it is attached to, or on the camera object itself when
// there is none; unlike the other kinds it rolls with the node.
#include "game/objects/camera/CameraController.h"

class AttachedCameraController : public CameraController {
public:
    explicit AttachedCameraController(CameraSettings* settings) : CameraController(settings) {}

    void Update() override;
};
