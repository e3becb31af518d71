#pragma once
// The virtual resolution the game draws in, chosen from the device's screen, and the conversion
// of a touch from physical pixels to it.
#include "app/android/DeviceSizeClass.h"

struct ScreenChoice {
    int virtualWidth;
    int virtualHeight;
    DeviceSizeClass sizeClass;
};

// 480 x 320 for the small screen, 960 x 640 for every other size.
ScreenChoice ChooseScreen(int width, int height);

struct TouchPoint {
    int x;
    int y;
};

// Scales a physical point to the virtual resolution; a flipped screen mirrors it first across
// the screen size.
TouchPoint MapTouchToVirtual(int x, int y, int screenWidth, int screenHeight, int physicalWidth,
                             int physicalHeight, int virtualWidth, int virtualHeight, bool flipped);
