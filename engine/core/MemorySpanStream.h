#pragma once
// The cursor of the streams whose bytes are all in memory: reads, typed reads, seeking and map
// over (bytes, size, position), written once for the memory and the mapped stream. Owner names
// the bytes through SpanBytes() (null when there are none) and SpanSize(); the position never
// leaves 0..size.
#include "engine/core/Stream.h"

#include <algorithm>
#include <cstring>

template <typename Base, typename Owner>
class MemorySpanStream : public Base {
public:
    int32_t Read(void* destination, uint32_t length) override {
        const uint8_t* bytes = Bytes();
        if (!bytes) return 0;
        const uint32_t count = std::min(length, Size() - position);
        if (count > 0) memcpy(destination, bytes + position, count);
        position += count;
        return int32_t(count);
    }
    int32_t ReadU8(uint8_t& value) override { return ReadValue(value); }
    int32_t ReadU16(uint16_t& value) override { return ReadValue(value); }
    int32_t ReadU32(uint32_t& value) override { return ReadValue(value); }
    void Seek(uint32_t offset) override { position = std::min(offset, Size()); }
    void Skip(int32_t delta) override {
        position = uint32_t(std::clamp<int64_t>(int64_t(position) + delta, 0, Size()));
    }
    uint32_t Tell() override { return position; }
    // Both arguments are ignored: the bytes at the position, or null when there are none.
    void* Map(uint32_t, bool) override {
        mapped = true;
        const uint8_t* bytes = Bytes();
        return bytes ? const_cast<uint8_t*>(bytes + position) : nullptr;
    }
    void Unmap() override { mapped = false; }
    uint32_t GetSize() override { return Size(); }
    const uint8_t* GetMemory(uint32_t& size) override {
        const uint8_t* bytes = Bytes();
        size = bytes ? Size() : 0;
        return bytes;
    }

    bool IsMapped() const { return mapped; }

protected:
    uint32_t position = 0;
    bool mapped = false;

private:
    const uint8_t* Bytes() { return static_cast<Owner*>(this)->SpanBytes(); }
    uint32_t Size() { return static_cast<Owner*>(this)->SpanSize(); }

    // A fixed-width copy, so that it compiles to a single load. Near the end it reads nothing.
    template <typename T>
    int32_t ReadValue(T& value) {
        const uint8_t* bytes = Bytes();
        if (!bytes || Size() - position < sizeof(T)) return 0;
        memcpy(&value, bytes + position, sizeof(T));
        position += sizeof(T);
        return int32_t(sizeof(T));
    }
};
