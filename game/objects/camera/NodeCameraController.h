#pragma once
// A camera on the node named "Camera" of its target's model, looking along the node's forward
// axis. The manager updates it again at render time, so it follows the animated node every
// frame.
#include "engine/core/PooledString.h"
#include "game/objects/camera/CameraController.h"

class NodeCameraController : public CameraController {
public:
    explicit NodeCameraController(CameraSettings* settings);

    void Update() override;
    bool UpdatesAtRenderTime() const override { return true; }

    PooledString nodeName;
};
