#pragma once
// Small vector helpers of the collision code, inline because every test runs them per triangle.
#include "engine/core/FastSqrt.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace collision {

inline Vec3 Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 Scale(const Vec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float LengthSquared(const Vec3& a) {
    return Dot(a, a);
}
inline float Length(const Vec3& a) {
    return std::sqrt(LengthSquared(a));
}
inline float DistanceSquared(const Vec3& a, const Vec3& b) {
    return LengthSquared(Sub(a, b));
}
inline Vec3 Mid(const Vec3& a, const Vec3& b) {
    return Scale(Add(a, b), 0.5f);
}
// std::fmin and std::fmax as the C library answers them (a NaN gives way to the other value, a
// tie to the second) without its call, which the compiler keeps for the NaN rule.
inline float FMin(float a, float b) {
    return a < b || b != b ? a : b;
}
inline float FMax(float a, float b) {
    return a > b || b != b ? a : b;
}
inline Vec3 Min(const Vec3& a, const Vec3& b) {
    return {FMin(a.x, b.x), FMin(a.y, b.y), FMin(a.z, b.z)};
}
inline Vec3 Max(const Vec3& a, const Vec3& b) {
    return {FMax(a.x, b.x), FMax(a.y, b.y), FMax(a.z, b.z)};
}

// Most objects stand unturned: the identity's rotation gives back a vector whose components are
// finite and not zero unchanged to the bit (it only adds signed zeros to them), so those skip it.
inline Vec3 Rotate(const Quat& q, const Vec3& v) {
    constexpr float Largest = std::numeric_limits<float>::max();
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f && v.x != 0.0f && v.y != 0.0f &&
        v.z != 0.0f && std::fabs(v.x) <= Largest && std::fabs(v.y) <= Largest &&
        std::fabs(v.z) <= Largest)
        return v;
    Vec3 out;
    QuaternionRotateVector(out, q, v);
    return out;
}
inline Vec3 RotateInverse(const Quat& q, const Vec3& v) {
    return Rotate(Quat{-q.x, -q.y, -q.z, q.w}, v);
}
// A world point in the frame of an object at position p with rotation q, and back.
inline Vec3 ToLocal(const Vec3& point, const Vec3& p, const Quat& q) {
    return RotateInverse(q, Sub(point, p));
}
inline Vec3 ToWorld(const Vec3& point, const Vec3& p, const Quat& q) {
    return Add(Rotate(q, point), p);
}

// The face normal (b - a) x (c - a), made nearly unit length; a zero normal stays zero.
inline Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = Cross(Sub(b, a), Sub(c, a));
    Vec3NormalizeFast(n);
    return n;
}

// Inclusive containment and overlap of axis-aligned boxes and points.
inline bool PointInside(const Vec3& p, const Vec3& min, const Vec3& max) {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
}
inline bool BoxInside(const Vec3& innerMin, const Vec3& innerMax, const Vec3& min,
                      const Vec3& max) {
    return PointInside(innerMin, min, max) && PointInside(innerMax, min, max);
}
inline bool BoxesOverlap(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
    return aMin.x <= bMax.x && aMin.y <= bMax.y && aMin.z <= bMax.z && bMin.x <= aMax.x &&
           bMin.y <= aMax.y && bMin.z <= aMax.z;
}

// The squared distance from centre to the nearest point of the segment origin + t direction,
// t clamped to [0, length] as fmin (fmax (t, 0), length) clamps it (a NaN t counts as 0, a NaN
// length leaves t), without the library calls.
inline float SegmentCentreDistanceSquared(const Vec3& origin, const Vec3& direction, float length,
                                          const Vec3& centre) {
    const float along = Dot(Sub(centre, origin), direction);
    const float low = along > 0.0f ? along : 0.0f;
    const float t = length < low ? length : low;
    return DistanceSquared(Add(origin, Scale(direction, t)), centre);
}

} // namespace collision
