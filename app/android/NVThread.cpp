#include "app/android/NVThread.h"

#include "app/android/JniThreadEnv.h"
#include "platform/AndroidLog.h"

#include <atomic>
#include <cerrno>
#include <new>

namespace {
const char* kTag = "NVThread";
std::atomic<JavaVM*> javaVm{nullptr};

// This thread's environment, apart from the bridge's own.
thread_local JniThreadEnv current{javaVm};

struct StartRecord {
    void* argument;
    void* (*routine)(void*);
};

void* NVThreadStart(void* record) {
    auto* start = static_cast<StartRecord*>(record);
    void* argument = start->argument;
    void* (*routine)(void*) = start->routine;
    delete start;
    NVThreadGetEnv();
    void* result = routine(argument);
    JavaVM* vm = javaVm.load();
    if (vm && current.env) {
        vm->DetachCurrentThread();
        current.env = nullptr;
        current.attachedHere = false;
    }
    return result;
}
} // namespace

void NVThreadSetJavaVM(JavaVM* vm) {
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "NVThreadSetJavaVM: %p", static_cast<void*>(vm));
    javaVm.store(vm);
}

JNIEnv* NVThreadGetEnv() {
    if (current.env) return current.env;
    JavaVM* vm = javaVm.load();
    if (!vm) {
        __android_log_write(ANDROID_LOG_DEBUG, kTag, "Error - could not find JVM!");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // A thread the VM already knows (a Java thread, or one attached elsewhere) keeps its
    // attachment; only a thread attached here is detached at its end.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK && env) {
        current.env = env;
        return env;
    }
    const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "AttachCurrentThread: %d, 0x%p", int(result),
                        static_cast<void*>(env));
    if (result != JNI_OK || !env) {
        __android_log_write(ANDROID_LOG_DEBUG, kTag, "Error - could not attach thread to JVM!");
        return nullptr;
    }
    current.env = env;
    current.attachedHere = true;
    return env;
}

int NVThreadCreate(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* argument) {
    if (!routine) return -1;
    auto* start = new (std::nothrow) StartRecord{argument, routine};
    if (!start) return ENOMEM;
    const int error = pthread_create(thread, attributes, NVThreadStart, start);
    if (error != 0) delete start;
    return error;
}

int NVThreadSleep(const timespec* requested, timespec* remaining) {
    timespec left{};
    timespec reported = *requested;
    if (nanosleep(requested, &left) != 0 && errno == EINTR) {
        reported = left;
        timespec again{};
        if (nanosleep(&left, &again) != 0 && errno == EINTR) reported = again;
    }
    if (remaining) *remaining = reported;
    return 1;
}

int NVThreadSleepMs(unsigned milliseconds) {
    const timespec requested{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    return NVThreadSleep(&requested, nullptr);
}
