#pragma once
// Makes the controller of a camera description's kind.
#include <memory>

class CameraController;
struct CameraSettings;

// The controller of settings->cameraType (0 fixed, 1 orbit, 2 chase, 3 node, 4 attached,
// 5 offset); null for a null description or any other type.
std::unique_ptr<CameraController> CreateCameraController(CameraSettings* settings);
