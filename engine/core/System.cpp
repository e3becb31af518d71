#include "engine/core/System.h"

#include "engine/core/Memory.h"
#include "platform/Clock.h"

namespace {
void* scratchBuffers[System::kScratchBufferCount];
uint32_t scratchSizes[System::kScratchBufferCount];
} // namespace

int64_t System::GetTimeMs() {
    const WallTime now = ReadWallClock();
    return now.seconds * 1000 + now.microseconds / 1000;
}

void* System::GetScratchBuffer(uint32_t index, uint32_t size) {
    if (index >= kScratchBufferCount) return nullptr;
    if (scratchSizes[index] >= size) return scratchBuffers[index];
    if (size > UINT32_MAX - 8) return nullptr;
    MemFree(scratchBuffers[index]);
    // Rounded down to a multiple of 8, plus 8: always more than asked for.
    const uint32_t rounded = (size & ~7u) + 8;
    scratchBuffers[index] = MemAllocRaw(rounded);
    scratchSizes[index] = scratchBuffers[index] ? rounded : 0;
    return scratchBuffers[index];
}

void System::FreeScratchBuffer(uint32_t index) {
    if (index >= kScratchBufferCount) return;
    MemFree(scratchBuffers[index]);
    scratchBuffers[index] = nullptr;
    scratchSizes[index] = 0;
}

uint32_t System::GetScratchBufferSize(uint32_t index) {
    return index < kScratchBufferCount ? scratchSizes[index] : 0;
}
