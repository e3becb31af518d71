#pragma once
// The square root the scene measures distances with: halves the exponent on the float's bits.
// Exact for powers of 4, within about 6% elsewhere; for non-negative inputs. With it the
// reciprocal square root that renormalises rotations and normals.
#include <bit>
#include <cstdint>

inline float FastSqrt(float x) {
    constexpr int32_t One = 0x3F800000; // the bits of 1.0f
    const int32_t bits = std::bit_cast<int32_t>(x);
    return std::bit_cast<float>(((bits - One) >> 1) + One);
}

// One reciprocal-square-root estimate with one refinement step; the caller skips x = 0.
inline float FastInvSqrt(float x) {
    constexpr uint32_t Magic = 0xBE800000u;
    const uint32_t bits = (Magic - std::bit_cast<uint32_t>(x)) >> 1;
    const float y = std::bit_cast<float>(bits);
    return y * (1.47f - 0.47f * x * y * y);
}
