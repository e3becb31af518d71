#pragma once
// The rotation a hit is shown with: looking along the horizontal part of a direction, with a
// given up axis. Where that look has no defined side axis (a direction without a horizontal
// part, such as flat ground's normal or a vertical shot, or one along the up axis, such as a
// wall's normal) it looks along another axis across up instead, so the result stays a unit
// rotation; without an up axis it is the identity.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace impact_rotation {
inline bool LooksAlongUp(const Vec3& forward, const Vec3& up) {
    const Vec3 side{up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                    up.x * forward.y - up.y * forward.x};
    const float f = forward.x * forward.x + forward.y * forward.y + forward.z * forward.z;
    const float u = up.x * up.x + up.y * up.y + up.z * up.z;
    return side.x * side.x + side.y * side.y + side.z * side.z <= 1e-12f * f * u;
}
} // namespace impact_rotation

inline void LookAlongHorizontal(Quat& out, const Vec3& direction, const Vec3& up) {
    if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) {
        out = Quat{};
        return;
    }
    Vec3 forward{direction.x, direction.y, 0.0f};
    for (const Vec3& other : {Vec3{0.0f, -1.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}}) {
        if (!impact_rotation::LooksAlongUp(forward, up)) break;
        forward = other;
    }
    QuaternionLookRotation(out, forward, up);
}
