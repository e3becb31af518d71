/*
 * Checks the native wrappers around the Java push class, from the C++ arguments to the call the
 * harness records and back to the returned value. Before nativeInit has run, the wrappers answer
 * with empty or zero values and call nothing. Afterwards each one reaches the Java method of its
 * name, also from a native thread. That initialisation lasts for the whole process, so the order
 * of the tests matters to the first one.
 */
#include "app/android/Bridge.h"
#include "app/android/Bundle.h"
#include "app/android/C2DMAndroidUtils.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <thread>

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv* env,
                                                                                     jclass cls);

namespace {
const char* kPushClass = "com/quorvel/android/KTPA/QuorvRVDN/PushNotification/C2DMAndroidUtils";

void InitPush() {
    BridgeSetJavaVM(JvmHarness::Vm());
    static jclass cls = JvmHarness::Class(kPushClass);
    Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(
        JvmHarness::Env(), cls);
}
} // namespace

TEST(Push, CallsBeforeTheHostInitDoNothing) {
    BridgeSetJavaVM(JvmHarness::Vm());
    JvmHarness::ResetCalls();
    // The credential call serves as a probe: it answers 0 while the push class is unknown and 1
    // once it is initialised. In the second case the state under test can no longer be reached, so
    // the test is skipped.
    if (BridgeGetEnv() && C2DMAndroidUtils::SetOfflineDeviceCredential() != 0)
        GTEST_SKIP() << "the push class was initialised by an earlier test of this process";
    EXPECT_EQ(C2DMAndroidUtils::SendPushToMyself(nullptr, "60", "remind_play"), "");
    EXPECT_EQ(C2DMAndroidUtils::DeletePush("message-1"), 0);
    // Covers the probe above as well, which must not have reached the host either.
    EXPECT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.SetOfflineDeviceCredential"), 0);
    EXPECT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.SendPushToMyself"), 0);
}

TEST(Push, ReminderIsABundleSentToMyselfAndCancelledById) {
    InitPush();
    JvmHarness::ResetCalls();
    jobject bundle = BundleNew();
    ASSERT_NE(bundle, nullptr);
    BundlePutString("subject", "Ride", bundle);
    BundlePutString("body", "Your horse misses you", bundle);
    BundlePutString("type", "launch", bundle);
    const std::string id = C2DMAndroidUtils::SendPushToMyself(bundle, "86400", "remind_play");
    // Released only after the send, because the host reads the bundle during that call. The id is
    // a std::string and does not depend on it.
    BundleRelease(bundle);
    EXPECT_FALSE(id.empty());
    // The recorded text lists the keys as body, subject, type, although they were put in as
    // subject, body, type.
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SendPushToMyself"),
              "Bundle{body=Your horse misses you, subject=Ride, type=launch}|86400|remind_play");

    // Answers 1 for a delete that reached the host, against 0 before the initialisation.
    EXPECT_EQ(C2DMAndroidUtils::DeletePush(id.c_str()), 1);
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.DeletePush"), id);
}

TEST(Push, EveryCallReachesItsHostMethod) {
    InitPush();
    JvmHarness::ResetCalls();
    // The prepared answers all differ, so a wrapper that called a neighbouring method would return
    // the wrong value.
    JvmHarness::SetInt("C2DMAndroidUtils.HasPushNotification", 1);
    JvmHarness::SetInt("C2DMAndroidUtils.LaunchGamebyNotification", 2);
    JvmHarness::SetText("C2DMAndroidUtils.GetTokenID", "token");
    JvmHarness::SetText("C2DMAndroidUtils.GetUserID", "user");
    JvmHarness::SetText("C2DMAndroidUtils.SendPush", "sent");
    JvmHarness::SetText("C2DMAndroidUtils.GetVestrelToken", "vestrel");
    EXPECT_EQ(C2DMAndroidUtils::HasPushNotification(), 1);
    EXPECT_EQ(C2DMAndroidUtils::LaunchGamebyNotification(), 2);
    C2DMAndroidUtils::ResetNotificationStatus();
    C2DMAndroidUtils::ResetLaunchStatus();
    C2DMAndroidUtils::EnableDisablePushNotifications(1);
    C2DMAndroidUtils::ShowAlert();
    EXPECT_EQ(C2DMAndroidUtils::GetTokenID(), "token");
    EXPECT_EQ(C2DMAndroidUtils::GetUserID(), "user");
    // A null bundle is passed on as a Java null, which the record below shows as "null|a|b".
    EXPECT_EQ(C2DMAndroidUtils::SendPush(nullptr, "a", "b"), "sent");
    C2DMAndroidUtils::SetOfflineUserCredential("u", "p");
    C2DMAndroidUtils::SetOnlineUserCredential("u2", "p2");
    EXPECT_EQ(C2DMAndroidUtils::SetOfflineDeviceCredential(), 1);
    jobject data = C2DMAndroidUtils::GetBundleData();
    EXPECT_NE(data, nullptr);
    // The caller owns the bundle it gets from GetBundleData and has to release it.
    BundleRelease(data);
    EXPECT_EQ(C2DMAndroidUtils::GetVestrelToken("x", "y", "z"), "vestrel");

    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.EnableDisablePushNotifications"), "1");
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SendPush"), "null|a|b");
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SetOnlineUserCredential"), "u2|p2");
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.GetVestrelToken"), "x|y|z");
    // For these methods only the number of calls is checked: one each since the reset.
    for (const char* name : {"ResetNotificationStatus", "ResetLaunchStatus", "ShowAlert",
                             "SetOfflineUserCredential", "GetBundleData"})
        EXPECT_EQ(JvmHarness::CallCount((std::string("C2DMAndroidUtils.") + name).c_str()), 1)
            << name;
}

TEST(Push, ANativeThreadSchedulesOnItsOwnEnvironment) {
    InitPush();
    JvmHarness::ResetCalls();
    std::string id;
    // The bundle is created, filled, sent and released on the worker, so no JNI reference crosses
    // threads. Only the id leaves it, and it is read after the join.
    std::thread worker([&] {
        jobject bundle = BundleNew();
        BundlePutString("type", "launch", bundle);
        id = C2DMAndroidUtils::SendPushToMyself(bundle, "3600", "remind_play");
        BundleRelease(bundle);
    });
    worker.join();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(JvmHarness::CallArgs("C2DMAndroidUtils.SendPushToMyself"),
              "Bundle{type=launch}|3600|remind_play");
    // Shows that the Java method ran on the worker itself and was not passed over to the main
    // thread.
    EXPECT_NE(JvmHarness::CallThread("C2DMAndroidUtils.SendPushToMyself"), "main");
}
