/*
 * Mixes the key into a 32-bit state that starts as the seed, then adds the leftover bytes and the
 * length; the out-pointer form copies that result into four bytes.
 */
#include "engine/core/MurmurHash3.h"

#include <cstring>

namespace {

inline uint32_t Rotl32(uint32_t x, int r) {
    return (x << r) | (x >> (32 - r));
}

// Each step can be undone (both multipliers are odd), so two different states never give the same
// result.
inline uint32_t FinalMix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

} // namespace

uint32_t MurmurHash3(const void* key, int length, uint32_t seed) {
    const uint8_t* data = static_cast<const uint8_t*>(key);
    const int blockCount = length > 0 ? length / 4 : 0;
    const uint32_t c1 = 0xcc9e2d51u;
    const uint32_t c2 = 0x1b873593u;
    uint32_t h = seed;

    for (int i = 0; i < blockCount; ++i) {
        uint32_t k;
        std::memcpy(&k, data + i * 4, 4); // little-endian hosts only, as the engine is
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl32(h, 13);
        h = h * 5 + 0xe6546b64u;
    }

    // For length 7 there is one block, the tail starts at data + 4, and tail[2] lands in bits 16
    // to 23.
    const uint8_t* tail = data + blockCount * 4;
    uint32_t k = 0;
    switch (length > 0 ? length & 3 : 0) {
    case 3:
        k ^= uint32_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= uint32_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        break;
    default:
        break;
    }

    // Zero tail bytes leave h unchanged, so the length is what separates a single zero byte from
    // an empty key.
    h ^= uint32_t(length > 0 ? length : 0);
    return FinalMix(h);
}

void MurmurHash3_x86_32(const void* key, int length, uint32_t seed, void* out) {
    const uint32_t h = MurmurHash3(key, length, seed);
    std::memcpy(out, &h, 4);
}
