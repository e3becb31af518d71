#include "platform/Clock.h"

#include <atomic>
#include <sys/time.h>

namespace {
std::atomic<WallClockReader> installed{nullptr};
}

WallTime ReadWallClock() {
    if (WallClockReader reader = installed.load(std::memory_order_acquire)) return reader();
    timeval now{};
    gettimeofday(&now, nullptr);
    return {int64_t(now.tv_sec), int32_t(now.tv_usec)};
}

void SetWallClock(WallClockReader reader) {
    installed.store(reader, std::memory_order_release);
}
