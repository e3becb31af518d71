#include "app/android/Bridge.h"
#include "app/android/FacebookAndroidQVSocialLib.h"
#include "app/android/NVThread.h"
#include "app/game/SNSRequestResultGameEvent.h"
#include "engine/core/EventManager.h"
#include "gui/TouchManager.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSConfig.h"
#include "social/sharing/SNSManager.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBFailWithError(
    JNIEnv*, jclass);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad(
    JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {
const char* SocialClassName =
    "com/quorvel/android/KTPA/QuorvRVDN/qvsociallib/facebook/FacebookAndroidQVSocialLib";

// The host library, its completions bound to this program's glue, the host methods looked up
// and a fresh front over the glue's hooks; the stand-in starts logged out.
ClientSNSInterface* StartFacebook() {
    JNIEnv* env = JvmHarness::Env();
    NVThreadSetJavaVM(JvmHarness::Vm());
    BridgeSetJavaVM(JvmHarness::Vm());
    JvmHarness::ResetCalls();
    jclass cls = JvmHarness::Class(SocialClassName);
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit(
        env, cls);
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeOnFBDialogDidComplete"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(
             &Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete)},
        {const_cast<char*>("nativeOnFBDialogDidNotComplete"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(
             &Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete)},
        {const_cast<char*>("nativeOnFBFailWithError"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(
             &Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBFailWithError)},
        {const_cast<char*>("nativeOnFBDataLoad"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(
             &Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad)},
    };
    EXPECT_EQ(env->RegisterNatives(cls, natives, 4), 0);
    jmethodID reset = env->GetStaticMethodID(cls, "resetLogin", "()V");
    env->CallStaticVoidMethod(cls, reset);
    EXPECT_FALSE(env->ExceptionCheck());
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(
        env, JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game"));
    JvmHarness::SetInt("Game.IsInternetAvaliable", 1);

    ClientSNSInterface::DestroyInstance();
    SNSConfig().clear();
    InstallFacebookSocialHooks();
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    front->initSNS(CLIENT_SNS_FACEBOOK);
    return front;
}

void Answer(const char* method, const char* answer) {
    JvmHarness::SetText((std::string("FacebookAndroidQVSocialLib.") + method + ".answer").c_str(),
                        answer);
}

// Steps the manager as the game does until the front and the shares are idle; the game is held
// at every step before that, and each step leaves the stand-in's threads a moment when they may
// answer. The number of steps.
int StepUntilIdle(SNSManager& manager, int maxSteps, bool answersExpected = true) {
    int steps = 0;
    for (; steps < maxSteps; ++steps) {
        manager.Update(ClientSNSInterface::NominalStepMs);
        if (ClientSNSInterface::GetInstance()->isQueueIdle() && manager.GetShareCount() == 0) break;
        EXPECT_FALSE(SnsAllowsGameUpdate());
        if (answersExpected) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return steps;
}
} // namespace

TEST(FacebookLibrary, CompletionsFromHostThreadsFinishTheCurrentRequest) {
    ClientSNSInterface* front = StartFacebook();
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.Init"), 1);
    JvmHarness::SetBoolean("FacebookAndroidQVSocialLib.IsLoggedIn", true);

    // The whole text reaches a user-id request; its log line stays cut at 255 characters.
    front->getUid(CLIENT_SNS_FACEBOOK);
    front->UpdateRequests();
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.GetMyInfo"), 1);
    AndroidLogClearCapture();
    std::thread host([] {
        JNIEnv* env = nullptr;
        JvmHarness::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
        jstring data = env->NewStringUTF(std::string(300, 'd').c_str());
        Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad(
            env, nullptr, data);
        env->DeleteLocalRef(data);
        JvmHarness::Vm()->DetachCurrentThread();
    });
    host.join();
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_EQ(front->getUidResult(), std::string(300, 'd'));
    EXPECT_TRUE(AndroidLogContains(
        "FacebookAndroidQVSocialLib",
        ("FacebookAndroidQVSocialLib_nativeOnFBDataLoad: " + std::string(255, 'd')).c_str()));
    EXPECT_FALSE(AndroidLogContains("FacebookAndroidQVSocialLib", std::string(256, 'd').c_str()));
    front->popFinishedRequest();

    // Without a front a completion is dropped and makes none.
    ClientSNSInterface::DestroyInstance();
    Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete(
        JvmHarness::Env(), nullptr);
    EXPECT_EQ(ClientSNSInterface::PeekInstance(), nullptr);
    JvmHarness::ResetCalls();
}

TEST(FacebookLibrary, ALoggedOutShareRunsOnTheStandInsThreads) {
    StartFacebook();
    Answer("Login_facade", "complete");
    Answer("GetMyInfo", "data");
    JvmHarness::SetText("FacebookAndroidQVSocialLib.GetMyInfo.data",
                        R"({"id":"12","name":"Ann","locale":"en"})");
    Answer("PostToWall_facade", "complete");
    TouchManager touches;
    EventManager events;
    SNSManager manager;
    manager.SetEventManager(&events, &game::sns::DispatchSNSResult);
    manager.SetPlaceholder("%s", 0);
    bool cachedAtEvent = true;
    int nameEvents = 0;
    events.AddListener(201, std::make_shared<EventListener>(&manager, [&](auto) {
                           ++nameEvents;
                           cachedAtEvent = manager.GetDataCache(3)->HasData(0);
                       }));

    AndroidLogClearCapture();
    manager.StartSharing(3, "%s plays", "http://link", "caption", "four", "five");
    StepUntilIdle(manager, 5000);
    EXPECT_EQ(AndroidLogTexts("stdout"), "Start Sharing\n");
    EXPECT_TRUE(SnsAllowsGameUpdate());
    EXPECT_EQ(nameEvents, 1);
    EXPECT_FALSE(cachedAtEvent);
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.Login_facade"), 1);
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.GetMyInfo"), 1);
    EXPECT_EQ(JvmHarness::CallArgs("FacebookAndroidQVSocialLib.PostToWall_facade"),
              "Ann plays|http://link|caption|five|four");
    JvmHarness::ResetCalls();
}

TEST(FacebookLibrary, AStandInThatNeverAnswersFreesTheQueueAfterTwoMinutesOfSteps) {
    StartFacebook();
    Answer("Login_facade", "never");
    TouchManager touches;
    SNSManager manager;
    manager.SetPlaceholder("%s", 0);
    manager.StartSharing(3, "%s plays", "", "", "", "");
    const int steps = StepUntilIdle(manager, 4000, false);
    // The login waits 120 s of 40 ms steps, then fails; the name request behind it fails at
    // once (nobody is logged in), and the queue is free.
    EXPECT_GE(steps, 3000);
    EXPECT_LT(steps, 3010);
    EXPECT_TRUE(SnsAllowsGameUpdate());
    EXPECT_EQ(JvmHarness::CallCount("FacebookAndroidQVSocialLib.PostToWall_facade"), 0);
    JvmHarness::ResetCalls();
}
