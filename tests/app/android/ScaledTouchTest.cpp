/*
 * Checks that scaled touches are dropped while no game exists, and that the social hooks' touch
 * reset reaches the TouchManager.
 */
#include "app/android/ScaledTouch.h"
#include "app/android/FacebookAndroidQVSocialLib.h"
#include "app/android/Glue.h"
#include "gui/TouchManager.h"
#include "social/front/SNSHostHooks.h"

#include <gtest/gtest.h>

TEST(ScaledTouch, NothingIsForwardedBeforeTheGameExists) {
    ASSERT_EQ(GlueGame(), nullptr);
    TouchManager touches;
    ScaledTouchDown(100, 50, 1);
    ScaledTouchMove(100, 50, 1);
    ScaledTouchUp(100, 50, 1);
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
}

// The glue gives the social shares the reset of the game's touches.
TEST(ScaledTouch, TheSocialHooksResetFreesEveryTouch) {
    TouchManager touches;
    touches.PushTouchDown(0, 10, 10);
    touches.PushTouchDown(1, 20, 20);
    // Pushed touches are queued first; Update moves them into their slots, and without it there
    // would be no Down state to reset.
    touches.Update();
    ASSERT_EQ(touches.GetSlot(1).state, TouchManager::Down);
    InstallFacebookSocialHooks();
    SNSHostClearTouches();
    // Empty hooks are put back so that later tests do not inherit these.
    SetSNSHostHooks({});
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Free);
    EXPECT_EQ(touches.GetSlot(1).state, TouchManager::Free);
}
