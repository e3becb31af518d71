#include "app/android/Bridge.h"
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <thread>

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
