#include "audio/StbVorbisMemory.h"

#include "audio/SonraMemory.h"

#include <cstdlib>

namespace {
thread_local StbVorbisAllocations* current = nullptr;
// A damaged header can ask for gigabytes (a negative size made unsigned): no real stream needs
// a block this large, so such a request fails as out of memory, as the library expects.
constexpr size_t MaxBlockBytes = size_t(64) << 20;
} // namespace

StbVorbisAllocations::~StbVorbisAllocations() {
    for (void* block : blocks) SonraFree(block);
}

StbVorbisAllocationScope::StbVorbisAllocationScope(StbVorbisAllocations& allocations)
    : previous(current) {
    current = &allocations;
}

StbVorbisAllocationScope::~StbVorbisAllocationScope() {
    current = previous;
}

void* SonraVorbisMalloc(size_t bytes) {
    if (bytes > MaxBlockBytes) return nullptr;
    void* block = SonraAlloc(bytes);
    if (block && current) current->blocks.insert(block);
    return block;
}

void SonraVorbisFree(void* block) {
    if (!block) return;
    if (current) current->blocks.erase(block);
    SonraFree(block);
}

void* SonraVorbisRealloc(void* block, size_t bytes) {
    if (bytes > MaxBlockBytes) return nullptr;
    void* moved = std::realloc(block, bytes);
    if (moved && current) {
        current->blocks.erase(block);
        current->blocks.insert(moved);
    }
    return moved;
}
