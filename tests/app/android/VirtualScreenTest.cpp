/*
 * Checks how a screen size is turned into a virtual resolution and a size class, and how touch
 * points are mapped onto that resolution.
 */
#include "app/android/VirtualScreen.h"

#include <gtest/gtest.h>

TEST(VirtualScreen, KnownSizesInBothOrientationsAndTheRest) {
    const struct {
        int w, h, vw, vh;
        DeviceSizeClass c;
    } cases[] = {
        {320, 480, 480, 320, DeviceSizeClass::Small},
        {480, 320, 480, 320, DeviceSizeClass::Small},
        {800, 480, 960, 640, DeviceSizeClass::S480x800},
        {854, 480, 960, 640, DeviceSizeClass::S480x854},
        {960, 540, 960, 640, DeviceSizeClass::S540x960},
        {640, 960, 960, 640, DeviceSizeClass::S640x960},
        {1024, 600, 960, 640, DeviceSizeClass::S600x1024},
        {552, 1024, 960, 640, DeviceSizeClass::S552x1024},
        {1024, 580, 960, 640, DeviceSizeClass::S580x1024},
        {1196, 720, 960, 640, DeviceSizeClass::S720x1196},
        {1280, 720, 960, 640, DeviceSizeClass::S720x1280},
        {1280, 800, 960, 640, DeviceSizeClass::S800x1280},
        {1280, 752, 960, 640, DeviceSizeClass::Other},
        {1000, 1000, 960, 640, DeviceSizeClass::Other},
        {0, 0, 960, 640, DeviceSizeClass::Other},
    };
    // Sizes that are not recognised, such as 1280 by 752 or 0 by 0, still get 960 by 640, with the
    // class Other.
    for (const auto& c : cases) {
        const ScreenChoice choice = ChooseScreen(c.w, c.h);
        EXPECT_EQ(choice.virtualWidth, c.vw) << c.w << "x" << c.h;
        EXPECT_EQ(choice.virtualHeight, c.vh) << c.w << "x" << c.h;
        EXPECT_EQ(choice.sizeClass, c.c) << c.w << "x" << c.h;
    }
}

TEST(VirtualScreen, TouchesScaleToTheVirtualResolutionAndMirrorWhenFlipped) {
    // Both 800 by 480 pairs are equal, so the scale is 960 / 800 = 1.2 across and 640 / 480 =
    // 1.333 down.
    auto map = [](int x, int y, bool flipped) {
        return MapTouchToVirtual(x, y, 800, 480, 800, 480, 960, 640, flipped);
    };
    EXPECT_EQ(map(0, 0, false).x, 0);
    EXPECT_EQ(map(0, 0, false).y, 0);
    // A flipped origin lands on 960, one past the last virtual pixel.
    EXPECT_EQ(map(0, 0, true).x, 960);
    EXPECT_EQ(map(0, 0, true).y, 640);
    EXPECT_EQ(map(400, 240, false).x, 480);
    EXPECT_EQ(map(400, 240, false).y, 320);
    EXPECT_EQ(map(799, 479, false).x, 958); // truncated, not rounded
    EXPECT_EQ(map(799, 479, false).y, 638);
    // Mirroring comes before the cut to an integer: 960 - 958.8 = 1.2 gives 1, whereas 960 - 958
    // would give 2.
    EXPECT_EQ(map(799, 479, true).x, 1);
    EXPECT_EQ(map(799, 479, true).y, 1);
}
