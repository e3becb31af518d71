#pragma once
// The screen class of the device: the glue sets exactly one at start-up from the physical
// screen size (either orientation); resource names and device quirks depend on it.
#include <cstdint>

enum class DeviceSizeClass : int32_t {
    None = -1, // before start-up
    Small,     // 320 x 480
    S480x800,
    S480x854,
    S540x960,
    S640x960,
    S600x1024,
    S552x1024,
    S580x1024,
    S720x1196,
    S720x1280,
    S800x1280,
    Other, // 752 x 1280 and every unlisted size
};

// The class of a physical screen size, width and height in either order.
DeviceSizeClass DeviceSizeClassFor(int32_t width, int32_t height);

DeviceSizeClass GetDeviceSizeClass();
void SetDeviceSizeClass(DeviceSizeClass sizeClass);
