/*
 * Checks the native library's hooks in two ways: by calling the load and unload entry points
 * linked into the test, and by opening the built shared library. The first test recovers the order
 * of the VM hand-overs from the captured log, then asks for environments on a fresh thread. The
 * second loads the library through a Java class and calls two native methods through the VM. The
 * third uses reflection to list the native methods the Java classes declare and looks up the
 * export name of each one in the library.
 */
#include "app/android/Bridge.h"
#include "app/android/InAppBillingBridge.h"
#include "app/android/NVThread.h"
#include "audio/AudioTrackDriver.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <thread>
#include <vector>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*);
}

TEST(LibraryHooks, LoadAnswersVersionOneFourAndHandsTheVmOn) {
    AndroidLogClearCapture();
    // 0x00010004 is JNI_VERSION_1_4, with major 1 in the upper half and minor 4 in the lower. The
    // VM takes this answer as the JNI version the library needs.
    EXPECT_EQ(JNI_OnLoad(JvmHarness::Vm(), nullptr), 0x00010004);
    const auto lines = AndroidLogCapture();
    // Stops the test before front() and back() are read on an empty list. Two lines are the least
    // that can hold separate entry and exit messages.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().text, "GLUE: JNI_OnLoad");
    EXPECT_EQ(lines.back().text, "GLUE: successfully exiting JNI_OnLoad");

    // The VM goes to the thread attachment, the audio driver, the storage bridge and the billing
    // bridge in that order; the storage bridge passes it on to billing itself, and the load
    // hook then hands it to billing once more.
    std::vector<std::string> handOvers;
    // Each hand-over is recognised by its log tag and the start of its text; rfind with position 0
    // can only match at the very beginning. Lines that fit no branch are passed over, so further
    // logging during the load does not disturb the expected order.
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
    // A JNIEnv belongs to one thread, and this new thread starts without one. Non-null results
    // therefore show that the VM stored by JNI_OnLoad is enough to obtain an environment here. The
    // two pointers are read only after the join.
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
    // A Java exception from the load stays pending, and most JNI calls are not allowed while it
    // does. The comma expression runs only on failure: it prints the exception and then yields the
    // message.
    ASSERT_FALSE(env->ExceptionCheck()) << (env->ExceptionDescribe(), "System.load failed");
    jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
    jmethodID canInterrupt = env->GetStaticMethodID(game, "nativeCanInterrupt", "()I");
    // Calling through the VM makes it find the export for the declared method. A name that did not
    // bind would leave an UnsatisfiedLinkError pending, which the exception check below would
    // report.
    EXPECT_EQ(env->CallStaticIntMethod(game, canInterrupt), 1);
    EXPECT_FALSE(env->ExceptionCheck());
    jmethodID keyboard = env->GetStaticMethodID(game, "nativeKeyboardEnabled", "(I)V");
    env->CallStaticVoidMethod(game, keyboard, 1);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(path);
}

// Every native method the host's glue classes declare has its export in the shared library.
// (The billing class's exports come with the store's billing bridge.)
TEST(LibraryHooks, EveryNativeMethodOfTheGlueClassesIsExported) {
    // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here
    // with a dlerror text and not later. RTLD_LOCAL keeps its symbols out of the lookups of other
    // libraries.
    void* library = dlopen(TARNWICK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    JNIEnv* env = JvmHarness::Env();
    jclass classClass = env->FindClass("java/lang/Class");
    // These ids belong to Class and Method themselves, so one lookup serves all the classes below.
    // A jclass is also a java.lang.Class object, which is why getDeclaredMethods can be called on
    // it directly.
    jmethodID declared =
        env->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    constexpr jint Native = 0x100; // java.lang.reflect.Modifier.NATIVE
    const char* classes[] = {
        "com/quorvel/android/KTPA/QuorvRVDN/Game",
        "com/quorvel/android/KTPA/QuorvRVDN/GameRenderer",
        "com/quorvel/android/KTPA/QuorvRVDN/GameGLSurfaceView",
        "com/quorvel/android/KTPA/QuorvRVDN/PushNotification/C2DMAndroidUtils",
        "com/quorvel/android/KTPA/QuorvRVDN/qvsociallib/facebook/FacebookAndroidQVSocialLib",
    };
    int natives = 0;
    for (const char* name : classes) {
        jclass cls = JvmHarness::Class(name);
        ASSERT_NE(cls, nullptr) << name;
        auto methods = static_cast<jobjectArray>(env->CallObjectMethod(cls, declared));
        for (jsize i = 0; i < env->GetArrayLength(methods); ++i) {
            jobject method = env->GetObjectArrayElement(methods, i);
            // The modifiers are a bit set: a public static native method has 0x1 + 0x8 + 0x100 =
            // 0x109, and the mask leaves 0x100. Methods written in Java give 0 and are skipped.
            if (env->CallIntMethod(method, getModifiers) & Native) {
                auto text = static_cast<jstring>(env->CallObjectMethod(method, getName));
                const char* chars = env->GetStringUTFChars(text, nullptr);
                // JNI's short names: '/' becomes '_', and a '_' of a name becomes "_1".
                std::string symbol = "Java_";
                // For example, nativeCanInterrupt of the Game class becomes
                // Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeCanInterrupt. The short form
                // carries no signature, so an overloaded native exported under its long name would
                // not be found by this lookup.
                for (const char* c = name; *c; ++c)
                    symbol += *c == '/' ? "_" : *c == '_' ? "_1" : std::string(1, *c);
                symbol += "_";
                for (const char* c = chars; *c; ++c)
                    symbol += *c == '_' ? "_1" : std::string(1, *c);
                // The characters are already copied into symbol, so they can be given back, and
                // this has to happen before the string's reference is dropped. The references are
                // deleted in each round because no return to Java frees them during the loop.
                env->ReleaseStringUTFChars(text, chars);
                env->DeleteLocalRef(text);
                EXPECT_NE(dlsym(library, symbol.c_str()), nullptr) << symbol;
                natives++;
            }
            env->DeleteLocalRef(method);
        }
        env->DeleteLocalRef(methods);
    }
    // Keeps the loop from passing without having checked anything. The total covers the five
    // classes together and has to follow when a native method is added to or removed from one of
    // them.
    EXPECT_EQ(natives, 26);
    dlclose(library);
}
