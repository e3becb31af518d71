#pragma once
// The camera of play: a stack of camera controllers over the scene's camera node, the newest
// on top and each blending out over the one above it. Constructing it makes it the camera
// manager; the pointer is cleared when it goes. The controllers' views come with the camera
// objects.
#include "engine/core/InstanceHolder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CameraNode;
struct CameraSettings;

class CameraManager : public InstanceHolder<CameraManager> {
public:
    // The most controllers on the stack: a blended activation over a full stack is a cut.
    static constexpr size_t MaxControllers = 9;

    // One activated camera and the blend it runs out over once covered.
    struct CameraController {
        CameraSettings* settings = nullptr; // not owned
        int32_t blendDurationMs = 0;
    };

    explicit CameraManager(CameraNode* node) : cameraNode(node) {}
    ~CameraManager() { ClearStack(); }

    // Makes the camera active. Over an empty stack it is pushed; with a blend time above 0 it
    // is pushed and the one below blends out over blendMs; otherwise (a cut, or a full stack)
    // it replaces the top. A null camera or an unknown camera type changes nothing.
    void SetCamera(CameraSettings* camera, int32_t blendMs, float smoothing,
                   int32_t smoothingRampMs, bool blendFromPrevious);
    // The controller on top of the stack, and its camera; null when the stack is empty.
    const CameraController* GetActiveController() const;
    CameraSettings* GetActiveCamera() const;
    size_t GetControllerCount() const { return controllers.size(); }
    // The scene's camera node the controllers drive.
    CameraNode* GetCameraNode() const { return cameraNode; }

    void ClearStack() { controllers.clear(); }

    // The kind of camera that follows its first target from behind.
    static constexpr int32_t FollowCameraType = 1;

    // Per logic step (also while paused). A follow camera on top places the camera node at its
    // target's placement plus the camera offset turned by the target's rotation, looking at the
    // target plus the focus offset; other kinds leave the node where it is.
    void Update();
    // Per frame, after the scene is drawn.
    void Apply() { ++applyCount; }
    uint32_t GetUpdateCount() const { return updateCount; }
    uint32_t GetApplyCount() const { return applyCount; }

    CameraNode* cameraNode; // not owned

private:
    std::vector<CameraController> controllers;
    float smoothingStart = 0.0f;
    int32_t smoothingRampMs = 0;
    uint32_t updateCount = 0;
    uint32_t applyCount = 0;
};
