/*
 * Takes the eye once, at construction, and moves only the focus on updates.
 */
#include "game/objects/camera/FixedCameraController.h"

FixedCameraController::FixedCameraController(CameraSettings* cameraSettings)
    : CameraController(cameraSettings) {
    eye = CameraOffset();
}

void FixedCameraController::Update() {
    CameraController::Update();
    Place(focus, TargetPoint());
}
