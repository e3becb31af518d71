#pragma once
// Replaces the global new and delete of the benchmark program that includes this (in one file
// only) to count every allocation of the process, so that a benchmark can show what a warm step
// allocates: read heapAllocations before and after.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replaced global new and delete pair malloc with free; GCC cannot see that through inlined
// library code and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline std::atomic<size_t> heapAllocations{0};

void* operator new(size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
