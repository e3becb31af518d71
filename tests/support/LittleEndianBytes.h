#pragma once
// Reading little-endian fields back out of bytes a writer built, for byte layout checks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

inline uint32_t LittleEndianAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
    if (offset + width > bytes.size()) throw std::out_of_range("field past the end of the bytes");
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t(bytes[offset + i]) << (8 * i);
    return value;
}

inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return LittleEndianAt(bytes, offset, 4);
}

inline uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint16_t(LittleEndianAt(bytes, offset, 2));
}
