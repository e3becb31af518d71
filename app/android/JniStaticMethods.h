#pragma once
// The static methods of one host class, looked up together by the class's nativeInit export and
// read from any thread. A later lookup replaces the class and every method at once and releases
// the class it replaces, or, for a class whose first lookup stays, is dropped. A later lookup of
// the same class (the host's activity made again) keeps the reference other threads may be
// calling through and only refreshes the methods.
#include "app/android/Jni.h"

#include <jni.h>

#include <mutex>

template <int Count>
class JniStaticMethods {
public:
    // names holds one row (name, signature) per method, in the order of the method indices.
    template <typename Name>
    void LookUp(JNIEnv* env, jclass cls, const Name (&names)[Count]) {
        Resolve(env, cls, names, true);
    }

    // As LookUp, but the first class found stays: a later lookup is dropped.
    template <typename Name>
    void LookUpOnce(JNIEnv* env, jclass cls, const Name (&names)[Count]) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (hostClass) return;
        }
        Resolve(env, cls, names, false);
    }

    // The class and the method; false when either is missing.
    bool Get(int method, jclass& cls, jmethodID& id) const {
        std::lock_guard<std::mutex> hold(lock);
        cls = hostClass;
        id = ids[method];
        return cls && id;
    }

private:
    template <typename Name>
    void Resolve(JNIEnv* env, jclass cls, const Name (&names)[Count], bool replace) {
        auto global = static_cast<jclass>(env->NewGlobalRef(cls));
        jmethodID found[Count];
        for (int i = 0; i < Count; ++i)
            found[i] = JniStaticMethod(env, global, names[i].name, names[i].signature);
        jclass dropped;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (hostClass && !replace) {
                dropped = global;
            } else if (hostClass && env->IsSameObject(hostClass, global)) {
                dropped = global;
                for (int i = 0; i < Count; ++i) ids[i] = found[i];
            } else {
                dropped = hostClass;
                hostClass = global;
                for (int i = 0; i < Count; ++i) ids[i] = found[i];
            }
        }
        if (dropped) env->DeleteGlobalRef(dropped);
    }

    mutable std::mutex lock;
    jclass hostClass = nullptr;
    jmethodID ids[Count] = {};
};
