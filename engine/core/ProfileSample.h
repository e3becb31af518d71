#pragma once
// One timed sample of the profiler.
#include "engine/core/PooledString.h"

#include <cstdint>

struct ProfileSample {
    int32_t id = 0;
    int32_t parent = 0; // id of the enclosing sample
    int32_t proc = 0;   // process number
    int32_t thread = 0; // thread number (GetCurrentThreadId)
    int64_t start = 0;  // time stamps; their unit is the producer's
    int64_t end = 0;
    PooledString name; // what was measured
};
