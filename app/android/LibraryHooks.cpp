// The library's load and unload hooks: the Java VM is handed to every layer that calls into
// Java, in a fixed order.
#include "app/android/Bridge.h"
#include "app/android/InAppBillingBridge.h"
#include "app/android/NVThread.h"
#include "audio/AudioTrackDriver.h"
#include "platform/AndroidLog.h"

#include <jni.h>

#include <atomic>

namespace {
std::atomic<JavaVM*> loadedVm{nullptr};
}

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    __android_log_write(ANDROID_LOG_INFO, "GAME", "GLUE: JNI_OnLoad");
    loadedVm.store(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        __android_log_write(ANDROID_LOG_ERROR, "GAME",
                            "vm->GetEnv((void**) &env, JNI_VERSION_1_4) FAIL");
        return -1;
    }
    NVThreadSetJavaVM(vm);
    SetAudioJavaVM(vm);
    BridgeSetJavaVM(vm);
    InAppBillingSetJavaVM(vm);
    __android_log_write(ANDROID_LOG_INFO, "GAME", "GLUE: successfully exiting JNI_OnLoad");
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    loadedVm.store(nullptr);
    __android_log_write(ANDROID_LOG_INFO, "GAME", "GLUE: JNI_OnUnLoad");
}
}
