#pragma once
// One thread's cached JNI environment for one VM slot. A thread the VM already knew keeps its
// attachment; a thread attached through this cache is detached when it ends, so that the VM
// never keeps a record of a thread that is gone. Each bridge keeps its own cache and its own slot.
#include <jni.h>

#include <atomic>

struct JniThreadEnv {
    explicit JniThreadEnv(const std::atomic<JavaVM*>& slot) : vm(slot) {}
    ~JniThreadEnv() {
        JavaVM* attachedVm = vm.load();
        if (attachedHere && attachedVm) attachedVm->DetachCurrentThread();
    }
    // The thread's environment: the VM's own for a thread it knows, else this thread attached
    // now; null without a VM or when attaching fails.
    JNIEnv* Acquire() {
        if (env) return env;
        JavaVM* attachTo = vm.load();
        if (!attachTo) return nullptr;
        JNIEnv* found = nullptr;
        if (attachTo->GetEnv(reinterpret_cast<void**>(&found), JNI_VERSION_1_4) == JNI_OK && found)
            return env = found;
        if (attachTo->AttachCurrentThread(reinterpret_cast<void**>(&found), nullptr) != JNI_OK ||
            !found)
            return nullptr;
        attachedHere = true;
        return env = found;
    }
    JniThreadEnv(const JniThreadEnv&) = delete;
    JniThreadEnv& operator=(const JniThreadEnv&) = delete;

    const std::atomic<JavaVM*>& vm;
    JNIEnv* env = nullptr;
    bool attachedHere = false;
};
