/*
 * Manages one byte block, borrowed or owned, that grows on demand and is edited in place. Growth
 * runs through Resize into Reserve, which zeroes new bytes and turns a borrowed block into an
 * owned copy. When Reserve gives up, block and size stay as they were, which is how InsertGap
 * notices the failure. The fill functions at the end work on raw memory, apart from the class.
 */
#include "engine/core/ByteBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ByteBuffer::ByteBuffer(uint32_t n) {
    Resize(n, true);
}

ByteBuffer::ByteBuffer(const void* source, uint32_t length) {
    Assign(source, length);
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) {
    Assign(other.data, other.size);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this != &other) {
        // The copy is built first, then swapped in; its destructor frees the block this buffer
        // owned before.
        ByteBuffer copy(other);
        Swap(copy);
    }
    return *this;
}

ByteBuffer::~ByteBuffer() {
    if (capacity > 0) free(data);
}

void ByteBuffer::Reset() {
    data = nullptr;
    size = 0;
    capacity = 0;
}

// During construction a virtual call cannot reach an override, so buffers sized by a constructor
// get no extra bytes from a derived class.
uint32_t ByteBuffer::GetExtraCapacity(uint32_t, bool) {
    return 0;
}

void ByteBuffer::Clear() {
    if (capacity > 0) free(data);
    Reset();
}

void ByteBuffer::SetData(void* pointer, uint32_t length) {
    // Nothing is freed here, so an owned block must already be released or handed on. Reserve
    // relies on this, since realloc has dealt with the old block.
    Reset();
    data = static_cast<uint8_t*>(pointer);
    size = length;
}

void ByteBuffer::Adopt(void* pointer, uint32_t length) {
    SetData(pointer, length);
    // From here the buffer will free or realloc the pointer, so it must come from malloc's family.
    capacity = length;
}

void ByteBuffer::Reserve(uint32_t n, bool exact) {
    uint64_t total = uint64_t(n) + GetExtraCapacity(n, exact);
    if (total <= capacity) return;
    // A borrowing buffer keeps its size, so its new block must hold every borrowed byte.
    if (capacity == 0 && data && total < size) total = size;
    // Inexact requests round up to a multiple of 16: 17 becomes 32, while 16 stays 16. The 64-bit
    // sum cannot wrap near the 32-bit limit.
    const uint64_t rounded = exact ? total : (total + 15) & ~uint64_t(15);
    if (rounded > UINT32_MAX) return; // the capacity could not hold it: keep the block as it is
    const uint32_t newCapacity = uint32_t(rounded);
    uint8_t* block;
    if (capacity > 0) {
        block = static_cast<uint8_t*>(realloc(data, newCapacity));
        if (!block) return;
        memset(block + capacity, 0, newCapacity - capacity);
    } else {
        block = static_cast<uint8_t*>(realloc(nullptr, newCapacity));
        if (!block) return;
        memset(block, 0, newCapacity);
        if (data) memcpy(block, data, std::min(size, newCapacity));
    }
    const uint32_t keptSize = size;
    SetData(block, keptSize);
    // Must follow SetData, whose Reset clears the capacity to 0.
    capacity = newCapacity;
}

void ByteBuffer::Resize(uint32_t n, bool exact) {
    if (uint64_t(capacity) < uint64_t(n) + GetExtraCapacity(n, exact)) Reserve(n, exact);
    if (n <= capacity) size = n;
}

void ByteBuffer::Assign(const void* source, uint32_t length) {
    Resize(length, true);
    if (source && length > 0 && data) memmove(data, source, length);
}

void ByteBuffer::MakeOwned() {
    if (capacity > 0) return;
    uint8_t* borrowed = data;
    const uint32_t borrowedSize = size;
    Reset();
    Assign(borrowed, borrowedSize);
}

uint8_t* ByteBuffer::InsertGap(uint8_t* position, uint32_t count) {
    const uint32_t oldSize = size;
    // A position outside the used bytes, or a size past 32 bits, has no gap to open.
    if (position < data || position > data + oldSize || count > UINT32_MAX - oldSize)
        return nullptr;
    // Kept as an offset because Resize may move the block and leave position dangling.
    const uint32_t offset = uint32_t(position - data);
    Resize(oldSize + count, false);
    if (size != oldSize + count) return nullptr; // the heap could not supply the block
    // Move the tail up, rotating the bytes that lay between the old and the new end into the gap.
    std::rotate(data + offset, data + oldSize, data + oldSize + count);
    return data + offset;
}

uint8_t* ByteBuffer::Erase(uint8_t* position, uint32_t length) {
    // Only the used bytes from the position on can be removed.
    if (position < data || position > data + size) return position;
    length = std::min(length, uint32_t(data + size - position));
    // Erasing 2 bytes at offset 1 of ABCDE rotates it to ADEBC, and the size drops to 3. A
    // borrowed block is rewritten in place too.
    std::rotate(position, position + length, data + size);
    size -= length;
    return position;
}

void ByteBuffer::Swap(ByteBuffer& other) {
    std::swap(data, other.data);
    std::swap(size, other.size);
    std::swap(capacity, other.capacity);
}

bool ByteBuffer::Equals(const ByteBuffer& a, const ByteBuffer& b) {
    if (a.size != b.size) return false;
    return a.data == b.data || a.size == 0 || memcmp(a.data, b.data, a.size) == 0;
}

void FillElements(void* destination, const void* element, uint32_t elementSize, uint32_t count) {
    if (elementSize == 0) return;
    if (elementSize == 1) {
        memset(destination, *static_cast<const uint8_t*>(element), count);
        return;
    }
    auto* out = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i < count; ++i, out += elementSize) memcpy(out, element, elementSize);
}

void FillBytes(void* destination, uint32_t count, uint8_t value) {
    memset(destination, value, count);
}

void FillU16(void* destination, uint32_t count, uint16_t value) {
    FillElements(destination, &value, sizeof value, count);
}

void FillU32(void* destination, uint32_t count, uint32_t value) {
    FillElements(destination, &value, sizeof value, count);
}
