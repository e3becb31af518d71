#pragma once
// The touch manager's space: touches arrive in virtual coordinates and are brought into a space
// 480 units wide by a whole-number scale, or, for a cancelled touch, stretched into 480 x 320.
#include <cstdint>

constexpr int32_t TouchSpaceWidth = 480;
constexpr int32_t TouchSpaceHeight = 320;

// The whole number of times the touch space fits in a width (2 for 960, 1 for 480); at least 1,
// so that a narrower screen, or a display not known yet, is taken at scale 1.
constexpr int32_t TouchScale(int32_t width) {
    const auto scale = static_cast<int32_t>(static_cast<float>(width) *
                                            (1.0f / static_cast<float>(TouchSpaceWidth)));
    return scale < 1 ? 1 : scale;
}
