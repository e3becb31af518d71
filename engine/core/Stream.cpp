/*
 * Holds what all stream kinds share: serial numbers, allocation on the engine heap, and vector
 * reads built on the virtual Read.
 */
#include "engine/core/Stream.h"

#include "engine/core/Memory.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstring>

#include <new>

namespace {
// Streams are made on the game thread and on the worker thread's file opens alike.
std::atomic<int32_t> nextStreamId{0};
} // namespace

Stream::Stream() : id(nextStreamId.fetch_add(1, std::memory_order_relaxed)) {}

Stream::~Stream() = default;

void* Stream::operator new(size_t size) {
    // MemAlloc may give null, but this form of operator new must throw instead of returning it.
    void* block = MemAlloc(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void Stream::operator delete(void* block) {
    MemFree(block);
}

int32_t Stream::ReadVec3(Vec3& value) {
    // Read into a local first, so a short read leaves the caller's value untouched.
    float f[3];
    const int32_t count = Read(f, sizeof f);
    if (count == int32_t(sizeof f)) value = Vec3{f[0], f[1], f[2]};
    return count;
}

int32_t Stream::ReadVec4(Quat& value) {
    float f[4];
    const int32_t count = Read(f, sizeof f);
    if (count == int32_t(sizeof f)) value = Quat{f[0], f[1], f[2], f[3]};
    return count;
}
