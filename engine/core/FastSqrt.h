#pragma once
// Approximate square roots on a float's bits, for distances and directions where a few percent
// do not matter and a true root per particle or per light would.
#include <bit>
#include <cstdint>

// Halves the exponent: bits b become ((b - bits(1.0)) >> 1) + bits(1.0), the shift arithmetic.
// Exact for powers of 4, within about 6% elsewhere; for non-negative inputs.
inline float FastSqrt(float x) {
    constexpr int32_t One = 0x3F800000; // the bits of 1.0f
    const int32_t bits = std::bit_cast<int32_t>(x);
    return std::bit_cast<float>(((bits - One) >> 1) + One);
}

// One reciprocal-square-root estimate, (0xBE800000 - bits) >> 1 unsigned, refined once as
// y * (1.47 - 0.47 x y^2). The caller skips x = 0.
inline float FastInvSqrt(float x) {
    constexpr uint32_t Magic = 0xBE800000u;
    const uint32_t bits = (Magic - std::bit_cast<uint32_t>(x)) >> 1;
    const float y = std::bit_cast<float>(bits);
    return y * (1.47f - 0.47f * x * y * y);
}
