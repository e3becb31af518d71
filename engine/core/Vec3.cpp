/*
 * Scales a vector in place to unit length, either through the square root or through integer
 * arithmetic on the float's bits.
 */
#include "engine/core/Vec3.h"

#include <cmath>
#include <cstdint>
#include <cstring>

void Vec3Normalize(Vec3& v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (s == 0.0f) return;
    const float r = 1.0f / std::sqrt(s);
    v.x *= r;
    v.y *= r;
    v.z *= r;
}

void Vec3NormalizeFast(Vec3& v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (s == 0.0f) return;
    uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    // For s = 4 (0x40800000) this gives 0x3F000000, so e = 0.5 and r is about 0.5.
    bits = (0xBE800000u - bits) >> 1;
    float e;
    std::memcpy(&e, &bits, sizeof e);
    const float r = e * (1.47f - 0.47f * s * e * e);
    v.x *= r;
    v.y *= r;
    v.z *= r;
}
