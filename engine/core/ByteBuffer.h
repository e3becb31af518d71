#pragma once
// A growable block of bytes. Ownership is encoded in the capacity alone: capacity 0 means the
// buffer owns nothing (data is null or borrowed); above 0 it owns a heap block of that size.
// The buffer knows nothing of elements: every size and position is in bytes.
#include <cstdint>

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(uint32_t size);
    ByteBuffer(const void* source, uint32_t length);
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    virtual ~ByteBuffer();

    // Forgets the block without freeing it.
    virtual void Reset();
    // Spare bytes a reservation adds beyond the requested size.
    virtual uint32_t GetExtraCapacity(uint32_t requested, bool exact);

    void Clear();
    void SetData(void* pointer, uint32_t length);
    void Adopt(void* pointer, uint32_t length);
    void Reserve(uint32_t n, bool exact);
    void Resize(uint32_t n, bool exact);
    void Assign(const void* source, uint32_t length);
    void MakeOwned();
    // Null, with the buffer unchanged, when the gap cannot be opened.
    uint8_t* InsertGap(uint8_t* position, uint32_t count);
    // Removes at most the used bytes from the position on.
    uint8_t* Erase(uint8_t* position, uint32_t length);
    void Swap(ByteBuffer& other);
    static bool Equals(const ByteBuffer& a, const ByteBuffer& b);

    uint8_t* Data() const { return data; }
    uint32_t Size() const { return size; }
    uint32_t Capacity() const { return capacity; }
    bool Owns() const { return capacity > 0; }

private:
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
};

void FillElements(void* destination, const void* element, uint32_t elementSize, uint32_t count);
void FillBytes(void* destination, uint32_t count, uint8_t value);
void FillU16(void* destination, uint32_t count, uint16_t value);
void FillU32(void* destination, uint32_t count, uint32_t value);
