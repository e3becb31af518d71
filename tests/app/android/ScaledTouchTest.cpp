#include "app/android/ScaledTouch.h"
#include "app/android/Glue.h"
#include "gui/TouchManager.h"

#include <gtest/gtest.h>

TEST(ScaledTouch, TheScaleIsTheWholeNumberOfVirtualWidthOver480) {
    const struct {
        int width, scale;
    } cases[] = {{960, 2}, {480, 1}, {1280, 2}, {1440, 3}, {959, 1}, {320, 1}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(ScaledTouchScale(c.width), c.scale) << c.width;
}

TEST(ScaledTouch, NothingIsForwardedBeforeTheGameExists) {
    ASSERT_EQ(GlueGame(), nullptr);
    TouchManager touches;
    ScaledTouchDown(100, 50, 1);
    ScaledTouchMove(100, 50, 1);
    ScaledTouchUp(100, 50, 1);
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
}
