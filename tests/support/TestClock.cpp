/*
 * Holds the fake time as one process-wide microsecond count, because the installed reader is a
 * plain function without an object.
 */
#include "tests/support/TestClock.h"

#include <atomic>

namespace {
std::atomic<int64_t> nowMicroseconds{0};

WallTime ReadTestClock() {
    const int64_t us = nowMicroseconds.load();
    // A stored 1000250000 splits into 1000 seconds and 250000 microseconds.
    return {us / 1000000, int32_t(us % 1000000)};
}
} // namespace

TestClock::TestClock(int64_t seconds, int32_t microseconds) {
    // The time is set before the reader is installed.
    Set(seconds, microseconds);
    SetWallClock(&ReadTestClock);
}

TestClock::~TestClock() {
    SetWallClock(nullptr);
}

void TestClock::Set(int64_t seconds, int32_t microseconds) {
    nowMicroseconds = seconds * 1000000 + microseconds;
}

void TestClock::AdvanceMs(int64_t ms) {
    nowMicroseconds += ms * 1000;
}

int64_t TestClock::NowMs() const {
    return nowMicroseconds.load() / 1000;
}
