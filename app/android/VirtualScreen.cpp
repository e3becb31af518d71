/*
 * Picks the virtual resolution from the device's size class and scales touches into it, keeping no
 * state between calls.
 */
#include "app/android/VirtualScreen.h"

ScreenChoice ChooseScreen(int width, int height) {
    const DeviceSizeClass sizeClass = DeviceSizeClassFor(width, height);
    if (sizeClass == DeviceSizeClass::Small) return {480, 320, sizeClass};
    return {960, 640, sizeClass};
}

TouchPoint MapTouchToVirtual(int x, int y, int screenWidth, int screenHeight, int physicalWidth,
                             int physicalHeight, int virtualWidth, int virtualHeight,
                             bool flipped) {
    const float sx = physicalWidth ? float(virtualWidth) / float(physicalWidth) : 1.0f;
    const float sy = physicalHeight ? float(virtualHeight) / float(physicalHeight) : 1.0f;
    // Mirroring comes before scaling: x 100 on a 1280-wide screen becomes 1180, then 885 at 960 /
    // 1280.
    if (flipped) return {int(float(screenWidth - x) * sx), int(float(screenHeight - y) * sy)};
    return {int(float(x) * sx), int(float(y) * sy)};
}
