#pragma once
// Headings of the character tests: a rotation about the vertical, the heading of a rotation and
// the difference of two headings.
#include "engine/core/Quat.h"

#include <cmath>

namespace headings {

constexpr float Pi = 3.14159265f;

// The rotation by angle about z (counter-clockwise seen from above).
inline Quat AboutZ(float angle) {
    return {0.0f, 0.0f, -std::sin(angle / 2), std::cos(angle / 2)};
}

inline float HeadingOf(const Quat& q) {
    Vec3 angles;
    QuaternionToEuler(q, angles);
    return angles.z;
}

// a - b wrapped into (-pi, pi].
inline float AngleBetween(float a, float b) {
    float d = std::fmod(a - b, 2 * Pi);
    if (d > Pi) d -= 2 * Pi;
    if (d <= -Pi) d += 2 * Pi;
    return d;
}

} // namespace headings
