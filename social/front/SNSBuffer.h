#pragma once
// The byte buffer of social-network request parameters and byte results: one block, a valid
// length and one cursor shared by reads and writes. Reads and writes never leave the block: a
// read stops at the capacity, and a write that does not fit after growing writes nothing.
#include <cstdint>
#include <string>

// The smallest power of two that is at least n (n from 1 to 2^31); 0 for 0.
uint32_t NextPowerOfTwo(uint32_t n);

class SNSBuffer {
public:
    enum SeekOrigin : int32_t { FromStart = 0, FromLength = 1, FromPosition = 2 };
    // The largest byte count a string's 16-bit count can say.
    static constexpr size_t MaxStringBytes = 0xFFFF;

    SNSBuffer() = default;
    // A block of n bytes holding the given bytes (length n) or, without bytes, all zero
    // (length 0).
    SNSBuffer(const void* bytes, uint32_t n);
    SNSBuffer(const SNSBuffer& other);
    SNSBuffer& operator=(const SNSBuffer& other);
    virtual ~SNSBuffer();

    void Clear();
    // Enlarges the block to n bytes, keeping the valid bytes; never shrinks.
    void Reserve(uint32_t n);
    // Makes room for n more bytes where the buffer can grow; a plain buffer cannot.
    virtual void Grow(uint32_t n);

    // n, or 0 (nothing written) when the bytes do not fit the block.
    uint32_t Write(const void* bytes, uint32_t n);
    // The bytes copied: at most what lies between the position and the capacity.
    uint32_t Read(void* destination, uint32_t n);
    // A 16-bit count and the bytes; a string over MaxStringBytes writes nothing (0).
    uint32_t WriteString(const std::string& s);
    uint32_t ReadString(std::string& s);
    // s becomes exactly n bytes, zeros where the buffer ended early; the bytes read.
    uint32_t ReadStringBytes(std::string& s, uint32_t n);
    SNSBuffer& Seek(int32_t origin, int32_t offset);

    const uint8_t* GetData() const { return data; }
    uint32_t GetLength() const { return length; }
    uint32_t GetCapacity() const { return capacity; }
    uint32_t GetPosition() const { return position; }
    uint32_t GetRemaining() const { return position < length ? length - position : 0; }
    void SetLength(uint32_t n) { length = n; }

private:
    void CopyFrom(const SNSBuffer& other);

    uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0;
    uint32_t position = 0;
};

// The buffer every request and result uses: a write that needs room doubles past what it needs.
class SNSGrowableBuffer : public SNSBuffer {
public:
    using SNSBuffer::SNSBuffer;
    void Grow(uint32_t n) override;
};
