#pragma once
// A camera whose eye keeps a fixed distance from the focus, placed by the controller's rotation;
// obstacles between the target and the eye pull it in.
#include "game/objects/camera/CameraController.h"

class OrbitCameraController : public CameraController {
public:
    // An obstacle never brings the eye nearer to the focus than this.
    static constexpr float NearestDistance = 0.4f;
    // Below this distance the eye sits on the target.
    static constexpr float NoDistance = 0.001f;

    // The orbit radius is the length of the settings' camera offset, and the base rotation
    // looks from the offset toward the focus.
    explicit OrbitCameraController(CameraSettings* settings);

    void Update() override;
    // The base rotation with its pitch limited.
    void SetRotation(const Quat& q) override;

    float distance = 0.0f;
};
