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
    JniThreadEnv(const JniThreadEnv&) = delete;
    JniThreadEnv& operator=(const JniThreadEnv&) = delete;

    const std::atomic<JavaVM*>& vm;
    JNIEnv* env = nullptr;
    bool attachedHere = false;
};
