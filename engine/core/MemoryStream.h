#pragma once
// A stream over a growable buffer that it owns. Its open count has no effect on the data; the
// position never leaves 0..size. Writes past the end grow the buffer, doubling it, so that
// appending n bytes costs O(n) copying overall.
#include "engine/core/ByteBuffer.h"
#include "engine/core/WritableStream.h"

#include <cstring>

class MemoryStream : public WritableStream {
public:
    explicit MemoryStream(const PooledString& name = PooledString());
    // A copy of the bytes, in a buffer of exactly that capacity.
    MemoryStream(const void* bytes, uint32_t length, const PooledString& name);
    ~MemoryStream() override;

    void Open() override { ++openCount; }
    void Close() override { --openCount; }
    int32_t Read(void* destination, uint32_t length) override;
    int32_t ReadU8(uint8_t& value) override { return ReadValue(value); }
    int32_t ReadU16(uint16_t& value) override { return ReadValue(value); }
    int32_t ReadU32(uint32_t& value) override { return ReadValue(value); }
    void Seek(uint32_t offset) override;
    void Skip(int32_t delta) override;
    uint32_t Tell() override { return position; }
    // Both arguments are ignored: the bytes at the position (null for an empty buffer), valid
    // until a write grows the buffer.
    void* Map(uint32_t size, bool heap) override;
    void Unmap() override { mapped = false; }
    uint32_t GetSize() override { return buffer.Size(); }
    const PooledString& GetName() override { return name; }
    int32_t Write(const void* source, uint32_t length) override;

    void SetName(const PooledString& newName) { name = newName; }

    const ByteBuffer& GetBuffer() const { return buffer; }
    bool IsMapped() const { return mapped; }
    int32_t GetOpenCount() const { return openCount; }

protected:
    // A fixed-width copy, so that it compiles to a single load.
    template <typename T>
    int32_t ReadValue(T& value) {
        if (!buffer.Data() || buffer.Size() - position < sizeof(T)) return 0;
        memcpy(&value, buffer.Data() + position, sizeof(T));
        position += sizeof(T);
        return int32_t(sizeof(T));
    }

    ByteBuffer buffer;
    uint32_t position = 0;
    bool mapped = false;
    int32_t openCount = 0;
    PooledString name;
};
