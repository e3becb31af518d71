#pragma once
// A count of milliseconds as whole hours, minutes and seconds, for timers on screen.
#include <cstdint>

void SplitMilliseconds(int32_t ms, int32_t& hours, int32_t& minutes, int32_t& seconds);
