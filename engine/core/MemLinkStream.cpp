/*
 * Lets a memory stream work on a caller's bytes by pointing its buffer at them, with a Write that
 * stays inside their length and a destructor that lets go of them.
 */
#include "engine/core/MemLinkStream.h"

#include <algorithm>
#include <cstring>

MemLinkStream::MemLinkStream(const PooledString& name) : MemoryStream(name) {}

MemLinkStream::MemLinkStream(const ByteBuffer& bytes, const PooledString& name)
    : MemoryStream(name) {
    buffer.SetData(bytes.Data(), bytes.Size());
}

MemLinkStream::MemLinkStream(void* bytes, uint32_t length, const PooledString& name)
    : MemoryStream(name) {
    buffer.SetData(bytes, length);
}

MemLinkStream::~MemLinkStream() {
    // The bytes are borrowed: forget them so the base destructor frees nothing.
    buffer.Reset();
}

int32_t MemLinkStream::Write(const void* source, uint32_t length) {
    if (length == 0 || !buffer.Data()) return 0;
    // With 10 bytes and the position at 8, a write of 5 stores 2 and returns 2.
    const uint32_t count = std::min(length, buffer.Size() - position);
    if (count > 0) memcpy(buffer.Data() + position, source, count);
    position += count;
    return int32_t(count);
}
