#pragma once
// A position, rotation and scale, owned by value.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

struct Transform {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};

    void SetIdentity() {
        position = Vec3{};
        rotation = Quat{};
        scale = Vec3{1.0f, 1.0f, 1.0f};
    }
};
