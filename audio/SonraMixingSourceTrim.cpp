// SonraMixingSource::TrimQueued: the emitter takes back queued, unplayed data from the newest end
// (a music switch), but never the few bytes after the play position that the mixer may still
// read.
#include "audio/SonraMixingSource.h"

#include <algorithm>

namespace {
constexpr int32_t GuardFrames = 3;
} // namespace

void SonraMixingSource::TrimQueued(int32_t drop, int32_t* freedBuffers, int32_t* freedBytes) {
    SonraMutexLock lock(mutex);
    int32_t buffersOut = 0;
    int32_t bytesOut = 0;
    if (drop > 0 && bufferCount > 0 && !slots.empty()) {
        const int32_t margin = GuardFrames * bytesPerFrame * (1 + (step >> FixedShift));
        // The guard: the first slot whose remaining data reaches past the margin.
        int32_t guardSlot = -1;
        int32_t guardOffset = 0;
        int32_t sum = 0;
        for (int32_t k = 0, index = readIndex; k < bufferCount; ++k, index = Next(index)) {
            const Slot& slot = slots[size_t(index)];
            if (slot.free) continue;
            const int32_t remaining = slot.size - slot.position * bytesPerFrame;
            if (sum + remaining > margin) {
                guardSlot = index;
                guardOffset = slot.position * bytesPerFrame + (margin - sum);
                break;
            }
            sum += remaining;
        }
        // Newest first.
        int32_t newer = 0;
        int32_t index = (readIndex + bufferCount - 1) % bufferCount;
        for (int32_t k = 0; k < bufferCount; ++k, index = (index + bufferCount - 1) % bufferCount) {
            Slot& slot = slots[size_t(index)];
            if (slot.free) continue;
            const int32_t played = slot.position * bytesPerFrame;
            const int32_t total = newer + slot.size - played;
            if (index == guardSlot || drop <= total) {
                int32_t size = played + total - drop;
                if (index == guardSlot) size = std::max(size, guardOffset);
                size = std::max(size, 0);
                bytesOut += slot.size - size;
                slot.size = size;
                if (size == 0) {
                    slot.free = true;
                    ++buffersOut;
                    writeIndex = index;
                } else {
                    writeIndex = Next(index);
                }
                break;
            }
            slot.free = true;
            ++buffersOut;
            bytesOut += slot.size;
            newer = total;
        }
    }
    if (freedBuffers) *freedBuffers = buffersOut;
    if (freedBytes) *freedBytes = bytesOut;
}
