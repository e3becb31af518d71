#include "engine/core/SaveFileSettings.h"

#include <atomic>

namespace {
// Saves are written from the game thread and, on pause, from the host's UI thread.
std::atomic<uint8_t> scrambleByte{DefaultSaveScrambleByte};
} // namespace

uint8_t GetSaveScrambleByte() {
    return scrambleByte.load(std::memory_order_relaxed);
}

void SetSaveScrambleByte(uint8_t value) {
    scrambleByte.store(value, std::memory_order_relaxed);
}
