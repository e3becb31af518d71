/*
 * Checks the touch scale on exact multiples of 480, widths between them, and zero and negative
 * widths.
 */
#include "app/game/TouchSpace.h"

#include <gtest/gtest.h>

TEST(TouchSpace, TheScaleIsTheWholeNumberOfWidthOver480AndAtLeastOne) {
    const struct {
        int32_t width, scale;
    } cases[] = {{960, 2}, {480, 1}, {1280, 2}, {1440, 3}, {959, 1}, {320, 1}, {0, 1}, {-960, 1}};
    for (const auto& c : cases) EXPECT_EQ(TouchScale(c.width), c.scale) << c.width;
}
