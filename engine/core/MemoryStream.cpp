/*
 * Copies written bytes into the owned buffer at the current position, moves the position past them
 * and enlarges the buffer when they do not fit; TakeBytes gives the whole buffer away by a swap.
 */
#include "engine/core/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

MemoryStream::MemoryStream(const PooledString& name) : name(name) {}

MemoryStream::MemoryStream(const void* bytes, uint32_t length, const PooledString& name)
    : name(name) {
    buffer.Reserve(length, true);
    buffer.Resize(length, true);
    if (bytes && length > 0 && buffer.Data()) memcpy(buffer.Data(), bytes, length);
}

MemoryStream::~MemoryStream() {
    buffer.Clear();
}

int32_t MemoryStream::Write(const void* source, uint32_t length) {
    if (length == 0) return 0;
    const uint64_t end = uint64_t(position) + length;
    // A stream's size is a 32-bit count (and results are signed): refuse what cannot fit.
    if (end > uint64_t(INT32_MAX)) return 0;
    // With position, size and capacity at 100, writing 20 bytes gives end = 120 and asks for 240.
    // If capacity still falls short, exactly 120 is tried before the write returns 0, position
    // unmoved.
    if (end >= buffer.Capacity() && end > buffer.Size()) {
        buffer.Reserve(uint32_t(std::min<uint64_t>(end * 2, INT32_MAX)), true);
        if (buffer.Capacity() < end) buffer.Reserve(uint32_t(end), true);
        if (buffer.Capacity() < end) return 0;
    }
    if (end > buffer.Size()) buffer.Resize(uint32_t(end), true);
    memcpy(buffer.Data() + position, source, length);
    position = uint32_t(end);
    return int32_t(length);
}

void MemoryStream::TakeBytes(ByteBuffer& out) {
    out.Clear();
    out.Swap(buffer);
    position = 0;
}
