#pragma once
// A plain camera description: what a level's camera objects and the world's default camera
// hand the camera manager. Everything is 0 after construction except the rotation mode.
#include "engine/core/Vec3.h"

#include <cstdint>

class CameraTarget;

struct CameraSettings {
    // The kinds of camera controller.
    static constexpr int32_t FirstCameraType = 0;
    static constexpr int32_t LastCameraType = 5;
    // 0 lets the player turn the camera within the target's limits.
    static constexpr int32_t FreeRotation = 0;
    static constexpr int32_t FixedRotation = 1;

    CameraTarget* target1 = nullptr; // first followed object; not owned
    CameraTarget* target2 = nullptr; // second followed object; not owned
    int32_t cameraType = 0;
    float fov = 0.0f; // radians
    int32_t rotationMode = FixedRotation;
    Vec3 focusOffset;
    Vec3 cameraOffset;
    float distance = 0.0f;
    float height = 0.0f;
    bool rotatable = false;              // set once the description is loaded
    float freeRotationResetSpeed = 0.0f; // a camera object's property times 0.01
    float interpolationSpeed = 0.0f;     // a camera object's property times 0.01
};
