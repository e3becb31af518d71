/*
 * Keeps bytes in one owned heap block that reads and writes walk with a single cursor, so a caller
 * seeks back before reading what it has just written. Strings are a count followed by bytes, both
 * passed through the same bounded read and write. Growth is a virtual hook called from the write
 * path, which rechecks the room afterwards because the base version adds none.
 */
#include "social/front/SNSBuffer.h"

#include <cstring>

uint32_t NextPowerOfTwo(uint32_t n) {
    if (n == 0) return 0;
    uint32_t power = 1;
    while (power < n) power <<= 1;
    return power;
}

SNSBuffer::SNSBuffer(const void* bytes, uint32_t n) {
    if (n == 0) return;
    data = new uint8_t[n]();
    capacity = n;
    if (bytes) {
        std::memcpy(data, bytes, n);
        length = n;
    }
}

SNSBuffer::SNSBuffer(const SNSBuffer& other) {
    CopyFrom(other);
}

SNSBuffer& SNSBuffer::operator=(const SNSBuffer& other) {
    if (this == &other) return *this;
    Clear();
    CopyFrom(other);
    return *this;
}

SNSBuffer::~SNSBuffer() {
    delete[] data;
}

// Overwrites the block pointer without freeing it, so the object must hold no block on entry. A
// source of length 0 gives no block, whatever its capacity.
void SNSBuffer::CopyFrom(const SNSBuffer& other) {
    position = 0;
    if (other.length == 0 || !other.data) return;
    data = new uint8_t[other.capacity]();
    // A length set past the block (SetLength) copies only the block.
    std::memcpy(data, other.data, other.length < other.capacity ? other.length : other.capacity);
    length = other.length;
    capacity = other.capacity;
}

void SNSBuffer::Clear() {
    delete[] data;
    data = nullptr;
    length = capacity = position = 0;
}

void SNSBuffer::Reserve(uint32_t n) {
    if (capacity >= n) return;
    auto* block = new uint8_t[n]();
    // The length may have been set past the old block (SetLength): copy only what exists.
    if (data) std::memcpy(block, data, length < capacity ? length : capacity);
    delete[] data;
    data = block;
    capacity = n;
}

void SNSBuffer::Grow(uint32_t) {}

// With capacity 4, a request for 3 more bytes gives 2 * (3 + 4) = 14, rounded up to 16.
void SNSGrowableBuffer::Grow(uint32_t n) {
    Reserve(NextPowerOfTwo(2 * (n + GetCapacity())));
}

uint32_t SNSBuffer::Write(const void* bytes, uint32_t n) {
    if (n == 0) return 0;
    if (position >= capacity) Grow(n);
    // Testing the position first keeps the unsigned subtraction from wrapping when a seek went
    // past the block.
    if (position > capacity || capacity - position < n) Grow(n);
    if (position > capacity || capacity - position < n) return 0;
    std::memcpy(data + position, bytes, n);
    position += n;
    if (position > length) length = position;
    return n;
}

uint32_t SNSBuffer::Read(void* destination, uint32_t n) {
    if (n == 0 || position >= capacity) return 0;
    const uint32_t count = n < capacity - position ? n : capacity - position;
    std::memcpy(destination, data + position, count);
    position += count;
    return count;
}

// The count is stored in the machine's own byte order; an empty string writes just those 2 bytes.
uint32_t SNSBuffer::WriteString(const std::string& s) {
    if (s.size() > MaxStringBytes) return 0;
    const uint16_t count = static_cast<uint16_t>(s.size());
    if (Write(&count, sizeof count) == 0) return 0;
    return sizeof count + Write(s.data(), count);
}

uint32_t SNSBuffer::ReadString(std::string& s) {
    uint16_t count = 0;
    const uint32_t head = Read(&count, sizeof count);
    return head + ReadStringBytes(s, count);
}

uint32_t SNSBuffer::ReadStringBytes(std::string& s, uint32_t n) {
    s.assign(n, '\0');
    if (n == 0) return 0;
    return Read(s.data(), n);
}

SNSBuffer& SNSBuffer::Seek(int32_t origin, int32_t offset) {
    switch (origin) {
    case FromStart:
        position = static_cast<uint32_t>(offset);
        break;
    case FromLength:
        // A negative offset works through unsigned wraparound: length 10 and offset -4 give 6.
        position = length + static_cast<uint32_t>(offset);
        break;
    case FromPosition:
        position += static_cast<uint32_t>(offset);
        break;
    default:
        break;
    }
    return *this;
}
