#pragma once
// The camera target the death camera drives: a position and a rotation it writes each step,
// with a unit scale; the level's death camera object follows it.
#include "world/CameraTarget.h"

class DeathCameraTarget : public CameraTarget {
public:
    void SetPose(const Vec3& position, const Quat& rotation) {
        targetPosition = position;
        targetRotation = rotation;
    }
};
