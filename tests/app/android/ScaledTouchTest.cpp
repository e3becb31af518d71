#include "app/android/ScaledTouch.h"
#include "app/android/Glue.h"
#include "gui/TouchManager.h"

#include <gtest/gtest.h>

TEST(ScaledTouch, NothingIsForwardedBeforeTheGameExists) {
    ASSERT_EQ(GlueGame(), nullptr);
    TouchManager touches;
    ScaledTouchDown(100, 50, 1);
    ScaledTouchMove(100, 50, 1);
    ScaledTouchUp(100, 50, 1);
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
}
