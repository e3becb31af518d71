#pragma once
// The screen classes of the devices the game knows, the virtual resolution each gets, and the
// conversion of a touch from physical pixels to that resolution.

// One class per known screen size (either orientation); every other size is Other.
enum class ScreenClass {
    Small, // 320 x 480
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

struct ScreenChoice {
    int virtualWidth;
    int virtualHeight;
    ScreenClass screenClass;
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
