#pragma once
// The static methods of one host class, looked up together by the class's nativeInit export and
// called from any thread. A later lookup replaces the class and every method at once and releases
// the class it replaces, or, for a class whose first lookup stays, is dropped. A later lookup of
// the same class (the host's activity made again) keeps the reference other threads may be
// calling through and only refreshes the methods.
//
// Every call runs on the bridge's environment, does nothing (answering 0, false, "" or null) when
// the class, the method or the environment is missing, logs and clears an exception the host
// method raised, and passes each text argument as a Java string released after the call.
#include "app/android/Jni.h"

#include <jni.h>

#include <mutex>
#include <string>
#include <type_traits>

struct JniMethodName {
    const char* name;
    const char* signature;
};

// The rows of a method table that have a name: a row left out of the table is zero-filled.
template <int Count>
constexpr int JniRowCount(const JniMethodName (&rows)[Count]) {
    int named = 0;
    for (const JniMethodName& row : rows)
        if (row.name && row.signature) ++named;
    return named;
}

// How one bridge's calls reach the host.
struct JniCallPath {
    // The calling thread's environment; null when there is none.
    JNIEnv* (*environment)();
    // Logs a call that cannot be made; null logs nothing.
    void (*miss)(int method, bool environmentMissing);
    // The environment is asked for only once the class and the method are known (asking may
    // attach the calling thread).
    bool methodsFirst;
};

namespace jni_detail {
// Calls done with every argument in its JNI form: texts become Java strings, made in argument
// order and released, last first, once done returns.
template <typename Done>
decltype(auto) WithJniArgs(JNIEnv*, Done&& done) {
    return done();
}

template <typename Done, typename First, typename... Rest>
decltype(auto) WithJniArgs(JNIEnv* env, Done&& done, First first, Rest... rest) {
    if constexpr (std::is_convertible_v<First, const char*>) {
        JniLocalString text(env, first);
        return WithJniArgs(
            env, [&](auto... more) { return done(text.Get(), more...); }, rest...);
    } else {
        return WithJniArgs(
            env, [&](auto... more) { return done(first, more...); }, rest...);
    }
}
} // namespace jni_detail

template <int Count>
class JniStaticMethods {
public:
    // names holds one row (name, signature) per method, in the order of the method indices.
    constexpr JniStaticMethods(const JniMethodName (&names)[Count], JniCallPath path)
        : names(names), path(path) {}

    void LookUp(JNIEnv* env, jclass cls) { Resolve(env, cls, true); }

    // As LookUp, but the first class found stays: a later lookup is dropped.
    void LookUpOnce(JNIEnv* env, jclass cls) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (hostClass) return;
        }
        Resolve(env, cls, false);
    }

    // The class and the method; false when either is missing.
    bool Get(int method, jclass& cls, jmethodID& id) const {
        std::lock_guard<std::mutex> hold(lock);
        cls = hostClass;
        id = ids[method];
        return cls && id;
    }

    // Runs call(env, cls, id, arguments...) with the arguments in JNI form; missed when the call
    // cannot be made. The call clears the exception it may leave.
    template <typename Result, typename Call, typename... Args>
    Result CallWith(int method, Result missed, Call call, Args... args) const {
        JNIEnv* env;
        jclass cls;
        jmethodID id;
        if (!Reach(method, env, cls, id)) return missed;
        return jni_detail::WithJniArgs(
            env, [&](auto... jniArgs) -> Result { return call(env, cls, id, jniArgs...); },
            args...);
    }

    // True when the method was called (it may have raised an exception, logged and cleared).
    template <typename... Args>
    bool CallVoid(int method, Args... args) const {
        return CallWith(
            method, false,
            [&](JNIEnv* env, jclass cls, jmethodID id, auto... jniArgs) {
                env->CallStaticVoidMethod(cls, id, jniArgs...);
                Failed(env, method);
                return true;
            },
            args...);
    }

    template <typename... Args>
    int CallInt(int method, Args... args) const {
        return CallWith(
            method, 0,
            [&](JNIEnv* env, jclass cls, jmethodID id, auto... jniArgs) {
                const jint value = env->CallStaticIntMethod(cls, id, jniArgs...);
                return Failed(env, method) ? 0 : int(value);
            },
            args...);
    }

    template <typename... Args>
    bool CallBool(int method, Args... args) const {
        return CallWith(
            method, false,
            [&](JNIEnv* env, jclass cls, jmethodID id, auto... jniArgs) {
                const jboolean value = env->CallStaticBooleanMethod(cls, id, jniArgs...);
                return !Failed(env, method) && value;
            },
            args...);
    }

    // The answer's characters, with its local reference released.
    template <typename... Args>
    std::string CallText(int method, Args... args) const {
        return CallWith(
            method, std::string(),
            [&](JNIEnv* env, jclass cls, jmethodID id, auto... jniArgs) {
                auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id, jniArgs...));
                return Failed(env, method) ? std::string() : JniCopyString(env, text);
            },
            args...);
    }

    // The answer as a local reference the caller owns.
    template <typename... Args>
    jobject CallObject(int method, Args... args) const {
        return CallWith(
            method, jobject(nullptr),
            [&](JNIEnv* env, jclass cls, jmethodID id, auto... jniArgs) {
                jobject value = env->CallStaticObjectMethod(cls, id, jniArgs...);
                return Failed(env, method) ? nullptr : value;
            },
            args...);
    }

    // Logs and clears the exception the method left; true when there was one.
    bool Failed(JNIEnv* env, int method) const {
        return JniClearException(env, names[method].name);
    }

private:
    bool Reach(int method, JNIEnv*& env, jclass& cls, jmethodID& id) const {
        if (path.methodsFirst) {
            if (!Get(method, cls, id)) return Missed(method, false);
            env = path.environment();
            return env || Missed(method, true);
        }
        env = path.environment();
        if (!env) return Missed(method, true);
        return Get(method, cls, id) || Missed(method, false);
    }

    bool Missed(int method, bool environmentMissing) const {
        if (path.miss) path.miss(method, environmentMissing);
        return false;
    }

    void Resolve(JNIEnv* env, jclass cls, bool replace) {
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

    const JniMethodName (&names)[Count];
    const JniCallPath path;
    mutable std::mutex lock;
    jclass hostClass = nullptr;
    jmethodID ids[Count] = {};
};
