#pragma once
// Replaces the engine's wall clock for the lifetime of the object.
#include "platform/Clock.h"

#include <cstdint>

class TestClock {
public:
    TestClock(int64_t seconds = 1000, int32_t microseconds = 0);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Set(int64_t seconds, int32_t microseconds);
    void AdvanceMs(int64_t ms);
    int64_t NowMs() const;
};
