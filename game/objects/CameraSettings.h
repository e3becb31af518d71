#pragma once
// A plain camera description: what a level's camera objects and the default camera give the
// camera manager.
#include "engine/core/Vec3.h"

#include <cstdint>

class CameraTarget;

struct CameraSettings {
    // Every float starts here.
    static constexpr float DefaultValue = 0.0f;

    int32_t cameraType = 0;              // 0..5
    float fieldOfView = DefaultValue;    // radians
    CameraTarget* firstTarget = nullptr; // not owned
    CameraTarget* secondTarget = nullptr;
    int32_t rotationMode = 0;
    Vec3 focusOffset{DefaultValue, DefaultValue, DefaultValue};
    Vec3 cameraOffset{DefaultValue, DefaultValue, DefaultValue};
    float distance = DefaultValue;
    float height = DefaultValue;
    float freeRotationResetSpeed = DefaultValue;
    float interpolationSpeed = DefaultValue; // a camera object's property times 0.01
    bool loaded = false;
};
