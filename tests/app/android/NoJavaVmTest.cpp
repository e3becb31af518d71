// Before the library is loaded by a VM the bridges have no environment: they answer their
// defaults and call nothing.
#include "app/android/Bridge.h"
#include "app/android/Bundle.h"
#include "app/android/C2DMAndroidUtils.h"
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(NoJavaVm, BridgesAnswerDefaults) {
    EXPECT_EQ(BridgeGetEnv(), nullptr);
    EXPECT_EQ(BridgeNewString("x"), nullptr);
    EXPECT_EQ(BridgeGetSDFolder(), "/sdcard/quorvel/games/QuorvRVDN");
    EXPECT_EQ(BridgeGetSaveFolder(), "/data/data/com.quorvel.android.KTPA.QuorvRVDN");
    EXPECT_EQ(BridgeGetUserAgent(), "");
    // Setup without an environment must pass quietly; BundleNew then gives null.
    BundleInit();
    EXPECT_EQ(BundleNew(), nullptr);
    EXPECT_EQ(C2DMAndroidUtils::SendPushToMyself(nullptr, "60", "remind_play"), "");
    EXPECT_EQ(C2DMAndroidUtils::SetOfflineDeviceCredential(), 0);
}

TEST(NoJavaVm, ThreadAttachmentReportsTheMissingVm) {
    // Earlier messages are dropped so that the error found below comes from this test.
    AndroidLogClearCapture();
    EXPECT_EQ(NVThreadGetEnv(), nullptr);
    EXPECT_TRUE(AndroidLogContains("NVThread", "Error - could not find JVM!"));
    pthread_t thread;
    EXPECT_EQ(NVThreadCreate(&thread, nullptr, nullptr, nullptr), -1);
}

TEST(NoJavaVm, CreatedThreadRunsItsRoutineWithoutAVm) {
    // Static, so that the captureless routine can write it; its address also serves as the
    // argument that must come back through pthread_join.
    static int ran = 0;
    pthread_t thread;
    ASSERT_EQ(NVThreadCreate(
                  &thread, nullptr,
                  [](void* arg) -> void* {
                      ran = 1;
                      return arg;
                  },
                  &ran),
              0);
    void* result = nullptr;
    pthread_join(thread, &result);
    // A plain int is enough because pthread_join makes the thread's write visible here.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(result, &ran);
}

TEST(NoJavaVm, SleepReportsTheRequestedTimeWhenNotInterrupted) {
    const timespec requested{0, 1000000};
    // The nines show whether the value is overwritten. A sleep of 1000000 ns, or 1 ms, that runs
    // to its end reports the full request as the remaining time, not zero.
    timespec remaining{9, 9};
    EXPECT_EQ(NVThreadSleep(&requested, &remaining), 1);
    EXPECT_EQ(remaining.tv_sec, 0);
    EXPECT_EQ(remaining.tv_nsec, 1000000);
    EXPECT_EQ(NVThreadSleepMs(1), 1);
}
