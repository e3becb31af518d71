#pragma once
// The one wall clock of the engine. Everything that reads the time of day comes here, so tests
// can install a clock of their own.
#include <cstdint>

struct WallTime {
    int64_t seconds;
    int32_t microseconds;
};

using WallClockReader = WallTime (*)();

// Reads the installed clock, or gettimeofday when none is installed.
WallTime ReadWallClock();
// Installs a replacement clock; null restores gettimeofday.
void SetWallClock(WallClockReader reader);
