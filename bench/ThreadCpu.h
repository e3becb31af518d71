#pragma once
// The calling thread's own CPU time, for benchmarks that time only part of what a thread does
// (a step between waits) or that compare a step's CPU time with its wall time.
#include <ctime>

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
