#pragma once
// The engine's system object.
#include <cstdint>

class System {
public:
    // Wall-clock milliseconds: seconds * 1000 + microseconds / 1000.
    static int64_t GetTimeMs();
};
