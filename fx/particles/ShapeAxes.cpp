/*
 * Holds the axis refresh and the rotation and normalising steps that emitter shapes build on.
 */
#include "fx/particles/ShapeAxes.h"

#include "engine/core/FastSqrt.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/SceneAxes.h"

#include <cmath>

void ShapeAxes::Refresh() {
    // The result can be ignored: without a current scene both axes keep their earlier values.
    CurrentSceneAxes(forward, up);
}

// The angle is already halved by the caller: passing a quarter turn rotates by a half turn.
Quat HalfAngleRotation(const Vec3& axis, float angle) {
    const float s = std::sin(angle);
    Quat q{axis.x * s, axis.y * s, axis.z * s, std::cos(angle)};
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (lengthSquared != 1.0f) {
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        q = Quat{q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
    }
    return q;
}

Vec3 FastNormalized(const Vec3& v) {
    const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (lengthSquared == 0.0f) return v;
    return Scaled(v, FastInvSqrt(lengthSquared));
}
