#pragma once
// Small stream helpers of the save formats: the bytes left to read, which readers check counts
// and sizes against before they allocate or read, and the 32-bit integer writer that the save
// code packs its blobs with.
#include "engine/core/WritableStream.h"

#include <cstdint>

inline uint32_t StreamRemaining(Stream& stream) {
    const uint32_t size = stream.GetSize();
    const uint32_t at = stream.Tell();
    return at < size ? size - at : 0;
}

// The 4 bytes of value, little-endian; gives the stream back for chained writes.
inline WritableStream& WriteInt32(WritableStream& stream, int32_t value) {
    const uint32_t bits = uint32_t(value);
    const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                              uint8_t(bits >> 24)};
    stream.Write(bytes, 4);
    return stream;
}
