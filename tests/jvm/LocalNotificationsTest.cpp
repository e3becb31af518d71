/*
 * Follows reminders from scheduling to cancellation, with the harness recording what reaches the
 * Java push class. Scheduling sends a bundle and keeps the id the host answers with; cancelling
 * hands the kept ids to DeletePush, newest first. The first test uses LocalNotifications directly
 * and the second the free functions of the game framework. The kept list outlives a single test,
 * so both empty it before they count anything.
 */
#include "app/android/LocalNotifications.h"
#include "app/android/Bridge.h"
#include "app/android/C2DMAndroidUtils.h"
#include "app/android/HostCalls.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv*,
                                                                                     jclass);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {
// The bridge and the push class, as the host's start-up leaves them.
void InitPush() {
    BridgeSetJavaVM(JvmHarness::Vm());
    // Being static, the class is looked up on the first call and reused afterwards, while the
    // bridge and nativeInit are set up again for each test.
    static jclass push =
        JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/PushNotification/C2DMAndroidUtils");
    Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(
        JvmHarness::Env(), push);
}
} // namespace

TEST(LocalNotifications, RemindersAreSentToMyselfAndCancelledLastFirst) {
    InitPush();
    // The order matters: cancelling reminders left by an earlier test may itself call DeletePush,
    // and the reset then wipes those calls from the record.
    LocalNotifications::CancelAll();
    JvmHarness::ResetCalls();
    AndroidLogClearCapture();

    // A fixed answer gives the first reminder an id that can be recognised again when it is
    // cancelled.
    JvmHarness::SetText("C2DMAndroidUtils.SendPushToMyself", "first-id");
    LocalNotifications::Schedule("Your horse misses you", "Ride", 86400, "1");
    JvmHarness::SetText("C2DMAndroidUtils.SendPushToMyself", nullptr); // fresh ids from here
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SendPushToMyself"),
              "Bundle{body=Your horse misses you, subject=Ride, type=launch}|86400|remind_play");
    EXPECT_TRUE(AndroidLogContains("GAME", "All Push notification registrations time 86400 : 86400 "
                                           ":message : Your horse misses you :buttonText: Ride"));
    EXPECT_TRUE(AndroidLogContains("GAME", "Creating PN  Iterator: 1 "));

    // More than the device's twenty are kept.
    for (int i = 0; i < 29; ++i) LocalNotifications::Schedule("m", "b", 60 + i, "2");
    // One reminder from above and 29 from the loop.
    EXPECT_EQ(LocalNotifications::Count(), 30u);

    LocalNotifications::CancelAll();
    EXPECT_EQ(LocalNotifications::Count(), 0u);
    ASSERT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.DeletePush"), 30);
    // Calls are numbered from 0, so 29 is the last of the 30 and carries the oldest id. Call 0
    // belongs to the reminder scheduled last.
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.DeletePush", 29), "first-id");
    EXPECT_NE(JvmHarness::CallArgs("C2DMAndroidUtils.DeletePush", 0), "first-id");
    EXPECT_TRUE(AndroidLogContains("GAME", "Cancelling PN  Iterator: 0 , Message Id : first-id"));
}

TEST(LocalNotifications, TheGameFrameworkReachesThemOnceTheHostIsKnown) {
    InitPush();
    static jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JvmHarness::Env(), game);
    LocalNotifications::CancelAll();
    JvmHarness::ResetCalls();
    ScheduleLocalNotification("Come back", "Play", 3600, "5");
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SendPushToMyself"),
              "Bundle{body=Come back, subject=Play, type=launch}|3600|remind_play");
    CancelLocalNotifications();
    // Exactly one, since the list was emptied before the single reminder was scheduled.
    EXPECT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.DeletePush"), 1);
    JvmHarness::SetInt("Game.GetPhoneLanguage", 3);
    EXPECT_EQ(HostGetPhoneLanguage(), 3);
}
