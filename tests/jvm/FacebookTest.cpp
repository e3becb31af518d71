#include "app/android/FacebookAndroidQVSocialLib.h"
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>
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

extern "C" {
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
    JNIEnv*, jclass);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete(
    JNIEnv*, jclass);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad(
    JNIEnv*, jclass, jstring);
}

namespace {
// Answers the current request with data, as the host's library does on its own thread.
void LoadData(const std::string& text) {
    JNIEnv* env = JvmHarness::Env();
    jstring data = env->NewStringUTF(text.c_str());
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad(
        env, nullptr, data);
    env->DeleteLocalRef(data);
}
} // namespace

TEST(FacebookLibrary, CompletionsFinishOrFailTheCurrentRequest) {
    ClientSNSInterface::DestroyInstance();
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    JNIEnv* env = JvmHarness::Env();
    auto current = [front] { return front->GetCurrentRequest().value_or(SNSRequest{}); };

    front->QueueRequest(3, 12);
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
        env, nullptr);
    EXPECT_EQ(current().state, SNSRequest::Finished);
    front->UpdateRequests();

    front->QueueRequest(3, 7);
    LoadData(R"({"id":"1","name":"Ann","x":"y"})");
    EXPECT_EQ(current().state, SNSRequest::Finished);
    EXPECT_EQ(current().result, "Ann");
    front->UpdateRequests();

    front->QueueRequest(3, 7);
    LoadData(R"({"id":"1"})");
    EXPECT_EQ(current().result, "");
    EXPECT_EQ(current().state, SNSRequest::Finished);
    front->UpdateRequests();

    // Data of a type-2 request is kept whole up to the device's 255 characters.
    front->QueueRequest(3, 2);
    LoadData(std::string(300, 'd'));
    EXPECT_EQ(current().result, std::string(255, 'd'));
    front->UpdateRequests();

    // Another network's request is left alone by data and completions, but a cancel fails it.
    front->QueueRequest(5, 12);
    LoadData("{}");
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
        env, nullptr);
    EXPECT_EQ(current().state, SNSRequest::Queued);
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete(
        env, nullptr);
    EXPECT_EQ(current().state, SNSRequest::Failed);
    EXPECT_EQ(current().result, "Facebook Android SNS ERROR: User canceled the post dialog.\n");
    front->UpdateRequests();
    EXPECT_EQ(front->GetRequestCount(), 0u);
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete(
        env, nullptr); // nothing current: nothing happens
    ClientSNSInterface::DestroyInstance();
}
