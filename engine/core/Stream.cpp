#include "engine/core/Stream.h"

#include "engine/core/Memory.h"

#include <new>

namespace {
// Streams are made on the game thread and on the worker thread's file opens alike.
std::atomic<int32_t> nextStreamId{0};
} // namespace

Stream::Stream() : id(nextStreamId.fetch_add(1, std::memory_order_relaxed)) {}

Stream::~Stream() = default;

void* Stream::operator new(size_t size) {
    void* block = MemAlloc(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void Stream::operator delete(void* block) {
    MemFree(block);
}
