#include "app/android/LocalNotifications.h"
#include "app/android/Bridge.h"
#include "app/android/C2DMAndroidUtils.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv*,
                                                                                     jclass);

TEST(LocalNotifications, RemindersAreSentToMyselfAndCancelledLastFirst) {
    BridgeSetJavaVM(JvmHarness::Vm());
    static jclass push =
        JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/PushNotification/C2DMAndroidUtils");
    Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(
        JvmHarness::Env(), push);
    CancelLocalNotifications();
    JvmHarness::ResetCalls();
    AndroidLogClearCapture();

    JvmHarness::SetText("C2DMAndroidUtils.SendPushToMyself", "first-id");
    ScheduleLocalNotification("Your horse misses you", "Ride", 86400, "1");
    JvmHarness::SetText("C2DMAndroidUtils.SendPushToMyself", nullptr); // fresh ids from here
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SendPushToMyself"),
              "Bundle{body=Your horse misses you, subject=Ride, type=launch}|86400|remind_play");
    EXPECT_TRUE(AndroidLogContains("GAME", "All Push notification registrations time 86400 : 86400 "
                                           ":message : Your horse misses you :buttonText: Ride"));
    EXPECT_TRUE(AndroidLogContains("GAME", "Creating PN  Iterator: 1 "));

    // More than the device's twenty are kept.
    for (int i = 0; i < 29; ++i) ScheduleLocalNotification("m", "b", 60 + i, "2");
    EXPECT_EQ(LocalNotificationCount(), 30u);

    CancelLocalNotifications();
    EXPECT_EQ(LocalNotificationCount(), 0u);
    ASSERT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.DeletePush"), 30);
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.DeletePush", 29), "first-id");
    EXPECT_NE(JvmHarness::CallArgs("C2DMAndroidUtils.DeletePush", 0), "first-id");
    EXPECT_TRUE(AndroidLogContains("GAME", "Cancelling PN  Iterator: 0 , Message Id : first-id"));
}
