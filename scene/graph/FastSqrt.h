#pragma once
// The square root the scene measures distances with: halves the exponent on the float's bits.
// Exact for powers of 4, within about 6% elsewhere; for non-negative inputs.
#include <bit>
#include <cstdint>

inline float FastSqrt(float x) {
    constexpr int32_t One = 0x3F800000; // the bits of 1.0f
    const int32_t bits = std::bit_cast<int32_t>(x);
    return std::bit_cast<float>(((bits - One) >> 1) + One);
}
