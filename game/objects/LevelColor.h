#pragma once
// Level colours arrive as floats 0 to 1 and are kept as ARGB words: alpha 0xFF, each of red,
// green and blue the component times 255, truncated and cut to 8 bits (red in bits 16 to 23).
#include <cstdint>

inline uint32_t ColorChannelOf(float component) {
    return uint32_t(int32_t(component * 255.0f)) & 0xFFu;
}

inline uint32_t ColorWordOf(float red, float green, float blue) {
    return 0xFF000000u | ColorChannelOf(red) << 16 | ColorChannelOf(green) << 8 |
           ColorChannelOf(blue);
}
