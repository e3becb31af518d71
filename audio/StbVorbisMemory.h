#pragma once
// stb_vorbis allocates through the engine's entry, and every block is recorded against the
// cursor whose call made it: a damaged stream that makes the library return early without
// freeing what it took leaves nothing behind once the cursor goes.
#include <cstddef>
#include <unordered_set>

class StbVorbisAllocations {
public:
    StbVorbisAllocations() = default;
    // Frees whatever the library still holds.
    ~StbVorbisAllocations();
    StbVorbisAllocations(const StbVorbisAllocations&) = delete;
    StbVorbisAllocations& operator=(const StbVorbisAllocations&) = delete;

    std::unordered_set<void*> blocks;
};

// Records the calling thread's library allocations in one set for the scope's life.
class StbVorbisAllocationScope {
public:
    explicit StbVorbisAllocationScope(StbVorbisAllocations& allocations);
    ~StbVorbisAllocationScope();
    StbVorbisAllocationScope(const StbVorbisAllocationScope&) = delete;
    StbVorbisAllocationScope& operator=(const StbVorbisAllocationScope&) = delete;

private:
    StbVorbisAllocations* previous;
};

// The library's malloc, free and realloc.
void* SonraVorbisMalloc(size_t bytes);
void SonraVorbisFree(void* block);
void* SonraVorbisRealloc(void* block, size_t bytes);
