/*
 * Picks the controller class by the number in the description's cameraType and hands the new
 * object to the caller, who owns it.
 */
#include "game/objects/camera/CameraControllerFactory.h"

#include "game/objects/camera/AttachedCameraController.h"
#include "game/objects/camera/CameraSettings.h"
#include "game/objects/camera/ChaseCameraController.h"
#include "game/objects/camera/FixedCameraController.h"
#include "game/objects/camera/NodeCameraController.h"
#include "game/objects/camera/OffsetCameraController.h"
#include "game/objects/camera/OrbitCameraController.h"

std::unique_ptr<CameraController> CreateCameraController(CameraSettings* settings) {
    // The controller keeps this pointer without owning it, so the description has to outlive it.
    if (!settings) return nullptr;
    switch (settings->cameraType) {
    case 0:
        return std::make_unique<FixedCameraController>(settings);
    case 1:
        return std::make_unique<OrbitCameraController>(settings);
    case 2:
        return std::make_unique<ChaseCameraController>(settings);
    case 3:
        return std::make_unique<NodeCameraController>(settings);
    case 4:
        return std::make_unique<AttachedCameraController>(settings);
    case 5:
        return std::make_unique<OffsetCameraController>(settings);
    // An unknown type is not an error here: the caller gets null and has to test for it, as
    // CameraManager::StartController does.
    default:
        return nullptr;
    }
}
