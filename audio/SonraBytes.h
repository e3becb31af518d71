#pragma once
// Little-endian fields of the engine's file formats, read from bytes in memory.
#include <cstdint>

inline uint16_t SonraU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

inline int16_t SonraS16(const uint8_t* p) {
    return int16_t(SonraU16(p));
}

inline uint32_t SonraU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
