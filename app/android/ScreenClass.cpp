/*
 * Matches the device's screen size against a fixed table to pick the virtual resolution, and
 * scales touches from physical pixels into it. Both functions are pure: the caller keeps the
 * choice and passes its sizes back in with each touch.
 */
#include "app/android/ScreenClass.h"

namespace {
const struct {
    int a;
    int b;
    ScreenClass screenClass;
} kKnownScreens[] = {
    {320, 480, ScreenClass::Small},      {480, 800, ScreenClass::S480x800},
    {480, 854, ScreenClass::S480x854},   {540, 960, ScreenClass::S540x960},
    {640, 960, ScreenClass::S640x960},   {600, 1024, ScreenClass::S600x1024},
    {552, 1024, ScreenClass::S552x1024}, {580, 1024, ScreenClass::S580x1024},
    {720, 1196, ScreenClass::S720x1196}, {720, 1280, ScreenClass::S720x1280},
    {800, 1280, ScreenClass::S800x1280},
};
} // namespace

ScreenChoice ChooseScreen(int width, int height) {
    for (const auto& known : kKnownScreens) {
        // Sizes must match exactly, in either orientation: 1280 x 720 finds the {720, 1280} row,
        // while 1281 x 720 falls through to Other.
        if ((width == known.a && height == known.b) || (width == known.b && height == known.a)) {
            if (known.screenClass == ScreenClass::Small) return {480, 320, ScreenClass::Small};
            return {960, 640, known.screenClass};
        }
    }
    return {960, 640, ScreenClass::Other};
}

TouchPoint MapTouchToVirtual(int x, int y, int screenWidth, int screenHeight, int physicalWidth,
                             int physicalHeight, int virtualWidth, int virtualHeight,
                             bool flipped) {
    // A zero physical size gives scale 1 instead of a division by zero.
    const float sx = physicalWidth ? float(virtualWidth) / float(physicalWidth) : 1.0f;
    const float sy = physicalHeight ? float(virtualHeight) / float(physicalHeight) : 1.0f;
    if (flipped) return {int(float(screenWidth - x) * sx), int(float(screenHeight - y) * sy)};
    return {int(float(x) * sx), int(float(y) * sy)};
}
