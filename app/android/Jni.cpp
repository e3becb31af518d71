#include "app/android/Jni.h"

#include "platform/AndroidLog.h"

#include <cstring>

namespace {
// The length of the longest prefix of text within limit bytes that ends on a character boundary.
size_t CutLength(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;
    return cut;
}
} // namespace

std::string JniCopyString(JNIEnv* env, jstring text, bool deleteLocalRef) {
    if (!env || !text) return {};
    std::string out;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        out = chars;
        env->ReleaseStringUTFChars(text, chars);
    } else {
        JniClearException(env, "GetStringUTFChars");
    }
    if (deleteLocalRef) env->DeleteLocalRef(text);
    return out;
}

bool JniCopyBounded(JNIEnv* env, jstring text, char* dst, size_t size, bool deleteLocalRef) {
    if (!env || !text || !dst || size == 0) return false;
    const std::string chars = JniCopyString(env, text, deleteLocalRef);
    CopyBounded(dst, size, chars.c_str());
    return true;
}

void CopyBounded(char* dst, size_t size, const char* text) {
    if (!dst || size == 0) return;
    if (!text) text = "";
    const size_t n = CutLength(text, strlen(text), size - 1);
    memcpy(dst, text, n);
    dst[n] = 0;
}

bool JniClearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_ERROR, "GAME", "GLUE: Java exception in %s", where);
    return true;
}

jclass JniFindClassGlobal(JNIEnv* env, const char* name) {
    if (!env) return nullptr;
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, "GAME", "GLUE: class %s not found", name);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

jmethodID JniStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    if (!env || !cls) return nullptr;
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (!id) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, "GAME", "GLUE: method %s%s not found", name,
                            signature);
    }
    return id;
}

JniLocalString::JniLocalString(JNIEnv* env_, const char* text)
    : env(env_), ref(env_ && text ? env_->NewStringUTF(text) : nullptr) {
    if (env && text && !ref) JniClearException(env, "NewStringUTF");
}

JniLocalString::~JniLocalString() {
    if (ref) env->DeleteLocalRef(ref);
}
