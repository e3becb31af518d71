#pragma once
// The small multiplicative generator of each emitter shape and Brownian force: the state times
// 16807 modulo 2^32, starting at 1, read as a float in [2, 4) from its low mantissa bits.
#include <bit>
#include <cstdint>

constexpr uint32_t ParticleRandomMultiplier = 16807;
constexpr uint32_t ParticleRandomStart = 1;

inline uint32_t NextParticleRandom(uint32_t state) {
    return state * ParticleRandomMultiplier;
}

// The float 0x40000000 | (state & 0x007FFFFF): uniform in [2, 4).
inline float ParticleRandomFloat(uint32_t state) {
    constexpr uint32_t Two = 0x40000000u;
    constexpr uint32_t Mantissa = 0x007FFFFFu;
    return std::bit_cast<float>(Two | (state & Mantissa));
}
