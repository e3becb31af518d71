#pragma once
// An abstract cursor over a sized run of bytes: counted open and close, reads of little-endian
// values, seeking and direct access to the bytes (map). Every stream kind keeps one contract: no
// read delivers bytes from beyond the end of the data, a read that finds fewer bytes than it
// asks for returns a short count, and every open is matched by a close.
#include "engine/core/PooledString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

struct Quat;
struct Vec3;

class Stream {
public:
    Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream();

    // Streams live on the engine heap.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Counts one more user; a stream that needs a resource acquires it on the first open.
    virtual void Open() = 0;
    // Counts one user less; the last close releases the resource.
    virtual void Close() = 0;
    // Copies up to length bytes from the position, advances by the count and returns it.
    virtual int32_t Read(void* destination, uint32_t length) = 0;
    // Each returns its width when a whole value was read. Near the end of the data memory and
    // mapped streams read nothing and return 0; a file stream returns the short count.
    virtual int32_t ReadU8(uint8_t& value) = 0;
    virtual int32_t ReadU16(uint16_t& value) = 0;
    virtual int32_t ReadU32(uint32_t& value) = 0;
    // A Vec3 as 12 raw bytes (x, y, z) and a Quat as 16 (x, y, z, w). Each returns the count
    // read and changes the value only when every byte of it came.
    int32_t ReadVec3(Vec3& value);
    int32_t ReadVec4(Quat& value);
    virtual void Seek(uint32_t offset) = 0;
    virtual void Skip(int32_t delta) = 0;
    virtual uint32_t Tell() = 0;
    // The bytes at the position; what size and heap mean depends on the stream kind.
    virtual void* Map(uint32_t size, bool heap) = 0;
    virtual void Unmap() = 0;
    virtual uint32_t GetSize() = 0;
    virtual const PooledString& GetName() = 0;

    // For readers that walk the bytes themselves. A stream whose bytes are all in memory gives
    // the first of them and their count (the position is Tell()); the bytes stay valid until
    // the stream is written, closed or destroyed. Other streams give null.
    virtual const uint8_t* GetMemory(uint32_t& size) {
        size = 0;
        return nullptr;
    }
    // True where one Read costs much more than a copy and Seek is exact (stdio), so that a
    // reader may read ahead of the position in blocks and seek back when it hands over.
    virtual bool ReadsInBlocks() const { return false; }

    // Raised by a directory rescan for every open stream of a file it finds again.
    int32_t GetChangeCount() const { return changeCount.load(std::memory_order_relaxed); }
    void AddChange() { changeCount.fetch_add(1, std::memory_order_relaxed); }
    // Serial number: every stream of any kind, on any thread, gets the next one.
    int32_t GetId() const { return id; }

private:
    std::atomic<int32_t> changeCount{0};
    int32_t id;
};
