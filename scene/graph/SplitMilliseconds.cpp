#include "scene/graph/SplitMilliseconds.h"

namespace {

constexpr int32_t MsPerSecond = 1000;
constexpr int32_t MsPerMinute = 60 * MsPerSecond;
constexpr int32_t MsPerHour = 60 * MsPerMinute;

} // namespace

// In integers: a float split drifts by a second for many counts above about two hours.
void SplitMilliseconds(int32_t ms, int32_t& hours, int32_t& minutes, int32_t& seconds) {
    hours = ms / MsPerHour;
    minutes = ms / MsPerMinute % 60;
    seconds = ms / MsPerSecond % 60;
}
