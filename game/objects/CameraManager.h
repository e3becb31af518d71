#pragma once
// The camera of play: a stack of camera controllers over the scene's camera node. Constructing
// it makes it the camera manager; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "game/objects/CameraSettings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CameraNode;

class CameraManager : public InstanceHolder<CameraManager> {
public:
    // One active camera description and the blend that brings it in.
    struct Controller {
        CameraSettings settings;
        int32_t blendMs = 0;
        float weight = 1.0f;
    };

    explicit CameraManager(CameraNode* node) : camera(node) {}

    // Makes the settings the active camera. Below 1 ms of blending and without the push flag
    // the new controller replaces the top of the stack (or is pushed onto an empty one); else
    // it is pushed and blends in from the previous one.
    void SetCamera(const CameraSettings& settings, int32_t blendMs, float weight, int32_t slot,
                   int32_t pushFlag);
    // The controller on top of the stack, or null.
    const Controller* GetActiveController() const;
    size_t GetControllerCount() const { return controllers.size(); }

    // Per logic step (also while paused).
    void Update() { ++updateCount; }
    // Per frame: gives the renderer the camera node's view.
    void Apply();

    CameraNode* GetCameraNode() const { return camera; }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    CameraNode* camera; // not owned
    std::vector<Controller> controllers;
    uint32_t updateCount = 0;
};
