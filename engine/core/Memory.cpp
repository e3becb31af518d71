/*
 * Wraps the C heap, adding zero-filling to the plain variants and leaving the raw ones as they
 * are.
 */
#include "engine/core/Memory.h"

#include <cstdlib>
#include <cstring>

void* MemAlloc(size_t size) {
    return calloc(size, 1);
}

void* MemAllocRaw(size_t size) {
    return malloc(size);
}

void* MemRealloc(void* block, size_t oldSize, size_t newSize) {
    void* result = realloc(block, newSize);
    // oldSize must be the block's true size, or old bytes get zeroed or new ones stay unset.
    if (result && newSize > oldSize)
        memset(static_cast<char*>(result) + oldSize, 0, newSize - oldSize);
    return result;
}

void* MemReallocRaw(void* block, size_t /*oldSize*/, size_t newSize) {
    // Handled here because realloc with size 0 differs between C libraries.
    if (newSize == 0) {
        free(block);
        return nullptr;
    }
    return realloc(block, newSize);
}

void MemFree(void* block) {
    free(block);
}

size_t OnVideoMemoryAlloc(size_t size) {
    return size;
}

size_t OnVideoMemoryFree(size_t size) {
    return size;
}
