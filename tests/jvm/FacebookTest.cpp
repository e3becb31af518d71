#include "app/android/FacebookAndroidQVSocialLib.h"
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <thread>

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit(
    JNIEnv*, jclass);

TEST(FacebookLibrary, CallsReachTheHostLibraryFromAnyThread) {
    NVThreadSetJavaVM(JvmHarness::Vm());
    AndroidLogClearCapture();
    JvmHarness::ResetCalls();
    jclass cls = JvmHarness::Class(
        "com/quorvel/android/KTPA/QuorvRVDN/qvsociallib/facebook/FacebookAndroidQVSocialLib");
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit(
        JvmHarness::Env(), cls);
    EXPECT_TRUE(
        AndroidLogContains("FacebookAndroidQVSocialLib", "FacebookAndroidQVSocialLib_nativeInit"));

    facebookAndroidQVSocialLib_init();
    facebookAndroidQVSocialLib_setAppId("1234");
    facebookAndroidQVSocialLib_login();
    facebookAndroidQVSocialLib_logout();
    JvmHarness::SetBoolean("FacebookAndroidQVSocialLib.IsLoggedIn", true);
    EXPECT_EQ(facebookAndroidQVSocialLib_isLoggedIn(), 1);
    std::thread worker([] {
        facebookAndroidQVSocialLib_getMyInfo();
        facebookAndroidQVSocialLib_postToWall("name", "caption", "text", "link", "picture");
    });
    worker.join();

    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.Init"), 1);
    EXPECT_EQ(JvmHarness::CallArgs("FacebookAndroidQVSocialLib.SetAppId"), "1234");
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.Login_facade"), 1);
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.Logout"), 1);
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.GetMyInfo"), 1);
    EXPECT_EQ(JvmHarness::CallArgs("FacebookAndroidQVSocialLib.PostToWall_facade"),
              "name|caption|text|link|picture");
    EXPECT_NE(JvmHarness::CallThread("FacebookAndroidQVSocialLib.PostToWall_facade"), "main");
    EXPECT_TRUE(
        AndroidLogContains("FacebookAndroidQVSocialLib", "In facebookAndroidQVSocialLib_login"));
    EXPECT_TRUE(AndroidLogContains("FacebookAndroidQVSocialLib", "Environment OK"));
}
