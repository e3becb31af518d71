/*
 * Maps a screen size to its class by exact match in a table and keeps the chosen class in one
 * atomic value. The look-up stores nothing: its caller passes the result to SetDeviceSizeClass,
 * and until then GetDeviceSizeClass answers None.
 */
#include "app/android/DeviceSizeClass.h"

#include <atomic>

namespace {

struct KnownSize {
    int32_t shortSide;
    int32_t longSide;
    DeviceSizeClass sizeClass;
};

constexpr KnownSize KnownSizes[] = {
    {320, 480, DeviceSizeClass::Small},      {480, 800, DeviceSizeClass::S480x800},
    {480, 854, DeviceSizeClass::S480x854},   {540, 960, DeviceSizeClass::S540x960},
    {640, 960, DeviceSizeClass::S640x960},   {600, 1024, DeviceSizeClass::S600x1024},
    {552, 1024, DeviceSizeClass::S552x1024}, {580, 1024, DeviceSizeClass::S580x1024},
    {720, 1196, DeviceSizeClass::S720x1196}, {720, 1280, DeviceSizeClass::S720x1280},
    {800, 1280, DeviceSizeClass::S800x1280},
};

std::atomic<DeviceSizeClass> current{DeviceSizeClass::None};

} // namespace

// Ordering the sides first lets 1280 x 800 and 800 x 1280 both match S800x1280. One pixel off a
// listed size gives Other.
DeviceSizeClass DeviceSizeClassFor(int32_t width, int32_t height) {
    int32_t shortSide = width < height ? width : height;
    int32_t longSide = width < height ? height : width;
    for (const KnownSize& size : KnownSizes) {
        if (size.shortSide == shortSide && size.longSide == longSide) return size.sizeClass;
    }
    return DeviceSizeClass::Other;
}

DeviceSizeClass GetDeviceSizeClass() {
    return current.load(std::memory_order_relaxed);
}

void SetDeviceSizeClass(DeviceSizeClass sizeClass) {
    current.store(sizeClass, std::memory_order_relaxed);
}
