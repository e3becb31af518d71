/*
 * Turns the platform's wall clock into seconds and sleeps through an atomic hook or usleep.
 */
#include "audio/SonraTime.h"

#include "platform/Clock.h"

#include <atomic>
#include <unistd.h>

namespace {
std::atomic<SonraSleepHook> sleepHook{nullptr};
constexpr double SecondsPerMicrosecond = 1e-6;
constexpr int MicrosecondsPerMs = 1000;
} // namespace

double SonraNowSeconds() {
    const WallTime now = ReadWallClock();
    return double(now.seconds) + double(now.microseconds) * SecondsPerMicrosecond;
}

void SleepMs(int milliseconds) {
    // Loaded once, so the pointer tested is the one called. The hook also receives zero and
    // negative times, which the usleep path skips.
    if (SonraSleepHook hook = sleepHook.load()) {
        hook(milliseconds);
        return;
    }
    if (milliseconds > 0) usleep(useconds_t(milliseconds) * MicrosecondsPerMs);
}

void SetSonraSleepHook(SonraSleepHook hook) {
    sleepHook = hook;
}
