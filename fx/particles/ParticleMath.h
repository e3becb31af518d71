#pragma once
// The small vector and rotation steps of the particle code.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

inline Vec3 Scaled(const Vec3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
// v += d * s
inline void AddScaled(Vec3& v, const Vec3& d, float s) {
    v.x += d.x * s;
    v.y += d.y * s;
    v.z += d.z * s;
}
inline Vec3 Plus(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 Rotated(const Quat& q, const Vec3& v) {
    Vec3 out;
    QuaternionRotateVector(out, q, v);
    return out;
}
// The rotation that applies first, then second.
inline Quat FirstThen(const Quat& first, const Quat& second) {
    Quat out;
    QuaternionMultiply(out, second, first);
    return out;
}
