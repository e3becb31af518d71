#include "app/android/Bridge.h"
#include "app/android/NVThread.h"
#include "audio/AudioTrackDriver.h"
#include "platform/AndroidLog.h"
#include "store/InAppBillingBridge.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*);
}

TEST(LibraryHooks, LoadAnswersVersionOneFourAndHandsTheVmOn) {
    AndroidLogClearCapture();
    EXPECT_EQ(JNI_OnLoad(JvmHarness::Vm(), nullptr), 0x00010004);
    const auto lines = AndroidLogCapture();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().text, "GLUE: JNI_OnLoad");
    EXPECT_EQ(lines.back().text, "GLUE: successfully exiting JNI_OnLoad");

    // The VM goes to the thread attachment, the audio driver, the storage bridge and the billing
    // bridge in that order; the storage bridge passes it on to billing itself, and the load
    // hook then hands it to billing once more.
    std::vector<std::string> handOvers;
    for (const AndroidLogLine& line : lines) {
        const std::string& t = line.text;
        if (line.tag == "NVThread" && t.rfind("NVThreadSetJavaVM", 0) == 0)
            handOvers.push_back("thread");
        else if (line.tag == "SONRA" && t.rfind("Got javaVM : ", 0) == 0)
            handOvers.push_back("audio");
        else if (line.tag == "GAME" && t.rfind("GLUE: BridgeSetJavaVM", 0) == 0)
            handOvers.push_back("bridge");
        else if (line.tag == "InAppBilling" && t.rfind("InAppBillingSetJavaVM", 0) == 0)
            handOvers.push_back("billing");
    }
    EXPECT_EQ(handOvers,
              (std::vector<std::string>{"thread", "audio", "bridge", "billing", "billing"}));
    EXPECT_EQ(GetAudioJavaVM(), JvmHarness::Vm());
    EXPECT_EQ(InAppBillingGetJavaVM(), JvmHarness::Vm());
    JNIEnv* thread = nullptr;
    JNIEnv* bridge = nullptr;
    std::thread worker([&] {
        thread = NVThreadGetEnv();
        bridge = BridgeGetEnv();
    });
    worker.join();
    EXPECT_NE(thread, nullptr);
    EXPECT_EQ(bridge, thread);
    JNI_OnUnload(JvmHarness::Vm(), nullptr);
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: JNI_OnUnLoad"));
}

// The shared library itself, loaded the way the host loads it: its exports bind to the host
// class's native methods.
TEST(LibraryHooks, TheSharedLibraryLoadsInTheVm) {
    JNIEnv* env = JvmHarness::Env();
    jclass recorder = JvmHarness::Class("tarnwick/host/HostCalls");
    jmethodID load = env->GetStaticMethodID(recorder, "loadLibrary", "(Ljava/lang/String;)V");
    jstring path = env->NewStringUTF(TARNWICK_LIBRARY_PATH);
    env->CallStaticVoidMethod(recorder, load, path);
    ASSERT_FALSE(env->ExceptionCheck()) << (env->ExceptionDescribe(), "System.load failed");
    jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
    jmethodID canInterrupt = env->GetStaticMethodID(game, "nativeCanInterrupt", "()I");
    EXPECT_EQ(env->CallStaticIntMethod(game, canInterrupt), 1);
    EXPECT_FALSE(env->ExceptionCheck());
    jmethodID keyboard = env->GetStaticMethodID(game, "nativeKeyboardEnabled", "(I)V");
    env->CallStaticVoidMethod(game, keyboard, 1);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(path);
}
