#pragma once
// A stream over a growable buffer that it owns. Its open count has no effect on the data; the
// position never leaves 0..size. Writes past the end grow the buffer, doubling it, so that
// appending n bytes costs O(n) copying overall.
#include "engine/core/ByteBuffer.h"
#include "engine/core/MemorySpanStream.h"
#include "engine/core/WritableStream.h"

class MemoryStream : public MemorySpanStream<WritableStream, MemoryStream> {
public:
    explicit MemoryStream(const PooledString& name = PooledString());
    // A copy of the bytes, in a buffer of exactly that capacity.
    MemoryStream(const void* bytes, uint32_t length, const PooledString& name);
    ~MemoryStream() override;

    void Open() override { ++openCount; }
    void Close() override { --openCount; }
    // Map gives the bytes at the position (null for an empty buffer), valid until a write grows
    // the buffer.
    const PooledString& GetName() override { return name; }
    int32_t Write(const void* source, uint32_t length) override;

    void SetName(const PooledString& newName) { name = newName; }

    const ByteBuffer& GetBuffer() const { return buffer; }
    int32_t GetOpenCount() const { return openCount; }

    const uint8_t* SpanBytes() const { return buffer.Data(); }
    // Hands the bytes over without copying; the stream is left empty.
    void TakeBytes(ByteBuffer& out);
    uint32_t SpanSize() const { return buffer.Size(); }

protected:
    ByteBuffer buffer;
    int32_t openCount = 0;
    PooledString name;
};
