#include "app/android/Bundle.h"

#include "app/android/Bridge.h"
#include "app/android/Jni.h"

#include <mutex>

namespace {
struct BundleMethods {
    jclass cls = nullptr;
    jmethodID create = nullptr;
    jmethodID clear = nullptr;
    jmethodID putString = nullptr;
    jmethodID getString = nullptr;
    jmethodID putInt = nullptr;
    jmethodID getInt = nullptr;
    jmethodID putLong = nullptr;
    jmethodID getLong = nullptr;
    jmethodID containsKey = nullptr;
    jmethodID putByteArray = nullptr;
    jmethodID getByteArray = nullptr;
};

std::mutex lock;
BundleMethods methods;

BundleMethods Methods() {
    std::lock_guard<std::mutex> hold(lock);
    return methods;
}

jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetMethodID(cls, name, signature);
    if (!id) JniClearException(env, name);
    return id;
}

// The environment and methods for one call on a bundle; false when any is missing.
bool Ready(JNIEnv*& env, BundleMethods& m, jmethodID BundleMethods::*method, jobject bundle) {
    env = BridgeGetEnv();
    m = Methods();
    return env && bundle && m.*method;
}
} // namespace

void BundleInit() {
    JNIEnv* env = BridgeGetEnv();
    if (!env) return;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (methods.cls) return;
    }
    BundleMethods found;
    found.cls = JniFindClassGlobal(env, "android/os/Bundle");
    if (!found.cls) return;
    found.create = Method(env, found.cls, "<init>", "()V");
    found.clear = Method(env, found.cls, "clear", "()V");
    found.putString =
        Method(env, found.cls, "putString", "(Ljava/lang/String;Ljava/lang/String;)V");
    found.getString = Method(env, found.cls, "getString", "(Ljava/lang/String;)Ljava/lang/String;");
    found.putInt = Method(env, found.cls, "putInt", "(Ljava/lang/String;I)V");
    found.getInt = Method(env, found.cls, "getInt", "(Ljava/lang/String;)I");
    found.putLong = Method(env, found.cls, "putLong", "(Ljava/lang/String;J)V");
    found.getLong = Method(env, found.cls, "getLong", "(Ljava/lang/String;)J");
    found.containsKey = Method(env, found.cls, "containsKey", "(Ljava/lang/String;)Z");
    found.putByteArray = Method(env, found.cls, "putByteArray", "(Ljava/lang/String;[B)V");
    found.getByteArray = Method(env, found.cls, "getByteArray", "(Ljava/lang/String;)[B");
    std::lock_guard<std::mutex> hold(lock);
    if (methods.cls) {
        env->DeleteGlobalRef(found.cls); // another thread got there first
        return;
    }
    methods = found;
}

jobject BundleNew() {
    JNIEnv* env = BridgeGetEnv();
    BundleMethods m = Methods();
    if (!env || !m.create) return nullptr;
    jobject bundle = env->NewObject(m.cls, m.create);
    if (JniClearException(env, "Bundle.<init>")) return nullptr;
    return bundle;
}

void BundleRelease(jobject bundle) {
    JNIEnv* env = BridgeGetEnv();
    if (env && bundle) env->DeleteLocalRef(bundle);
}

void BundleClear(jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::clear, bundle)) return;
    env->CallVoidMethod(bundle, m.clear);
    JniClearException(env, "Bundle.clear");
}

void BundlePutString(const char* key, const char* value, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::putString, bundle)) return;
    JniLocalString k(env, key);
    JniLocalString v(env, value);
    env->CallVoidMethod(bundle, m.putString, k.Get(), v.Get());
    JniClearException(env, "Bundle.putString");
}

std::string BundleGetString(const char* key, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::getString, bundle)) return {};
    JniLocalString k(env, key);
    auto value = static_cast<jstring>(env->CallObjectMethod(bundle, m.getString, k.Get()));
    if (JniClearException(env, "Bundle.getString")) return {};
    return JniCopyString(env, value);
}

void BundlePutInt(const char* key, int32_t value, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::putInt, bundle)) return;
    JniLocalString k(env, key);
    env->CallVoidMethod(bundle, m.putInt, k.Get(), jint(value));
    JniClearException(env, "Bundle.putInt");
}

int32_t BundleGetInt(const char* key, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::getInt, bundle) || !BundleContainsKey(key, bundle))
        return -1;
    JniLocalString k(env, key);
    const jint value = env->CallIntMethod(bundle, m.getInt, k.Get());
    return JniClearException(env, "Bundle.getInt") ? -1 : value;
}

void BundlePutLong(const char* key, int64_t value, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::putLong, bundle)) return;
    JniLocalString k(env, key);
    env->CallVoidMethod(bundle, m.putLong, k.Get(), jlong(value));
    JniClearException(env, "Bundle.putLong");
}

int64_t BundleGetLong(const char* key, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::getLong, bundle) || !BundleContainsKey(key, bundle))
        return -1;
    JniLocalString k(env, key);
    const jlong value = env->CallLongMethod(bundle, m.getLong, k.Get());
    return JniClearException(env, "Bundle.getLong") ? -1 : value;
}

bool BundleContainsKey(const char* key, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::containsKey, bundle)) return false;
    JniLocalString k(env, key);
    const jboolean found = env->CallBooleanMethod(bundle, m.containsKey, k.Get());
    return !JniClearException(env, "Bundle.containsKey") && found;
}

void BundlePutByteArray(const char* key, const uint8_t* bytes, size_t size, jobject bundle) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::putByteArray, bundle)) return;
    jbyteArray array = nullptr;
    if (bytes) {
        array = env->NewByteArray(jsize(size));
        if (!array) {
            JniClearException(env, "NewByteArray");
            return;
        }
        env->SetByteArrayRegion(array, 0, jsize(size), reinterpret_cast<const jbyte*>(bytes));
    }
    JniLocalString k(env, key);
    env->CallVoidMethod(bundle, m.putByteArray, k.Get(), array);
    JniClearException(env, "Bundle.putByteArray");
    if (array) env->DeleteLocalRef(array);
}

bool BundleGetByteArray(const char* key, jobject bundle, std::vector<uint8_t>* out) {
    JNIEnv* env;
    BundleMethods m;
    if (!Ready(env, m, &BundleMethods::getByteArray, bundle)) return false;
    JniLocalString k(env, key);
    auto array = static_cast<jbyteArray>(env->CallObjectMethod(bundle, m.getByteArray, k.Get()));
    if (JniClearException(env, "Bundle.getByteArray") || !array) return false;
    if (out) {
        out->resize(size_t(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, jsize(out->size()),
                                reinterpret_cast<jbyte*>(out->data()));
    }
    env->DeleteLocalRef(array);
    return true;
}
