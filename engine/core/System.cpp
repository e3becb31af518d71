#include "engine/core/System.h"

#include "platform/Clock.h"

int64_t System::GetTimeMs() {
    const WallTime now = ReadWallClock();
    return now.seconds * 1000 + now.microseconds / 1000;
}
