#pragma once
// The engine's heap entry points. General allocations are zero-filled and freeing null is
// harmless; every block from these functions is released with MemFree.
#include <cstddef>

void* MemAlloc(size_t size);
void* MemAllocRaw(size_t size);
// Grows or shrinks a block; bytes added beyond oldSize are zeroed. On failure the old block
// stays valid and null is returned.
void* MemRealloc(void* block, size_t oldSize, size_t newSize);
// Resizes without touching added bytes. A new size of 0 frees the block and returns null, as
// the Lua allocator hook requires.
void* MemReallocRaw(void* block, size_t oldSize, size_t newSize);
void MemFree(void* block);

// Accounting hooks for GPU buffers and textures; they keep nothing and return their argument.
size_t OnVideoMemoryAlloc(size_t size);
size_t OnVideoMemoryFree(size_t size);
