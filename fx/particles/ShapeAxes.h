#pragma once
// The forward and up axes that all shapes of one kind share, refreshed from the current render
// scene whenever a shape of the kind is made or cloned.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

struct ShapeAxes {
    Vec3 forward{0.0f, -1.0f, 0.0f};
    Vec3 up{0.0f, 0.0f, 1.0f};

    void Refresh();
};

// The half-angle rotation (axis sin a, cos a), divided by its length unless that is exactly 1.
Quat HalfAngleRotation(const Vec3& axis, float angle);
// v divided by its length with the fast reciprocal root; a zero vector stays zero.
Vec3 FastNormalized(const Vec3& v);
