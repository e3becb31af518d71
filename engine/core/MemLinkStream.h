#pragma once
// A memory stream that works in place on bytes that belong to someone else: it never frees,
// grows or reallocates them, and it is valid only while they are alive.
#include "engine/core/MemoryStream.h"

class MemLinkStream : public MemoryStream {
public:
    explicit MemLinkStream(const PooledString& name = PooledString());
    MemLinkStream(const ByteBuffer& bytes, const PooledString& name);
    MemLinkStream(void* bytes, uint32_t length, const PooledString& name);
    ~MemLinkStream() override;

    // Overwrites the borrowed bytes from the position on; a write that would pass their end is
    // cut there. Returns the number of bytes written.
    int32_t Write(const void* source, uint32_t length) override;
};
