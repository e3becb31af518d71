#pragma once
// The engine's system object.
#include <cstdint>

class System {
public:
    // Wall-clock milliseconds: seconds * 1000 + microseconds / 1000.
    static int64_t GetTimeMs();

    // Ten reusable blocks of raw memory by index: 0 is general temporary memory (whole-file
    // reads of file streams among others), 1 to 9 are free. A block is reused until a larger
    // one is asked for; its contents are not kept across a growth. Each index must be used by
    // one thread at a time. The blocks belong to the class, so they serve with or without a
    // System object; the system object frees them when it goes.
    static constexpr uint32_t kScratchBufferCount = 10;
    // A block of at least size bytes; 0 bytes gives the current block (null when there is
    // none). An index outside 0..9 gives null.
    static void* GetScratchBuffer(uint32_t index, uint32_t size);
    static void FreeScratchBuffer(uint32_t index);
    // The recorded size of a block, 0 when it is not allocated.
    static uint32_t GetScratchBufferSize(uint32_t index);
};
