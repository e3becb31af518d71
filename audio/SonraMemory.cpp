/*
 * Forwards to malloc and free: failure gives null, and freeing null does nothing.
 */
#include "audio/SonraMemory.h"

#include <cstdlib>

void* SonraAlloc(size_t bytes) {
    return std::malloc(bytes);
}

void SonraFree(void* block) {
    std::free(block);
}
