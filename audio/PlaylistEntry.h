#pragma once
// One segment reference of a playlist with its playing flags.
#include <cstdint>

struct PlaylistEntry {
    int32_t segment = -1;
    int32_t matchPosition = 0;
    int32_t preRoll = 0;
    int32_t tail = 0;
    int32_t loopCount = 1;
};
