/*
 * Lends out two malloc blocks that grow on demand and keep their size until Release, so repeated
 * mixes of similar length do not allocate.
 */
#include "audio/MixBuffers.h"

#include <cstdlib>

namespace {
// Frees a too small block and allocates the size asked for; the old contents are not kept.
void* Grow(void*& block, size_t& capacity, size_t bytes) {
    if (bytes <= capacity) return block;
    std::free(block);
    block = std::malloc(bytes);
    // After a failure the old block is gone and the capacity is 0, so a later call tries again.
    capacity = block ? bytes : 0;
    return block;
}
} // namespace

MixBuffers::~MixBuffers() {
    Release();
}

int32_t* MixBuffers::Accumulator(size_t values) {
    // The capacity is kept in values but Grow counts bytes, hence the conversion both ways.
    size_t bytes = accumulatorValues * sizeof(int32_t);
    void* block = accumulator;
    void* result = Grow(block, bytes, values * sizeof(int32_t));
    accumulator = static_cast<int32_t*>(block);
    accumulatorValues = bytes / sizeof(int32_t);
    return static_cast<int32_t*>(result);
}

void* MixBuffers::Scratch(size_t bytes) {
    return Grow(scratch, scratchBytes, bytes);
}

void MixBuffers::Release() {
    std::free(accumulator);
    std::free(scratch);
    // Cleared pointers let the destructor run after an explicit Release.
    accumulator = nullptr;
    scratch = nullptr;
    accumulatorValues = 0;
    scratchBytes = 0;
}
