#include "app/android/Bridge.h"

#include "app/android/InAppBillingBridge.h"
#include "app/android/Jni.h"
#include "app/android/JniThreadEnv.h"
#include "platform/AndroidLog.h"
#include "platform/HostFolders.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {
const char* kTag = "GAME";
// The folders are kept in 256-byte buffers on the device; longer answers are refused.
constexpr size_t FolderSize = 256;

std::atomic<JavaVM*> javaVm{nullptr};

thread_local JniThreadEnv current{javaVm};

struct HostClasses {
    jclass storage = nullptr;
    jmethodID getPreferenceString = nullptr;
    jmethodID getSaveFolder = nullptr;
    jclass device = nullptr;
    jmethodID getUserAgent = nullptr;
    jclass installer = nullptr;
    jfieldID preferencesName = nullptr;
};

std::mutex lock; // guards the classes and the cached folders
HostClasses classes;
std::string sdFolder;
std::string saveFolder;

void ResolveClasses(JNIEnv* env) {
    HostClasses found;
    found.storage = JniFindClassGlobal(env, "com/quorvel/android/KTPA/QuorvRVDN/QVUtils/SUtils");
    found.getPreferenceString =
        JniStaticMethod(env, found.storage, "getPreferenceString",
                        "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    found.getSaveFolder =
        JniStaticMethod(env, found.storage, "getSaveFolder", "()Ljava/lang/String;");
    found.device = JniFindClassGlobal(env, "com/quorvel/android/KTPA/QuorvRVDN/QVUtils/Device");
    found.getUserAgent = JniStaticMethod(env, found.device, "getUserAgent", "()Ljava/lang/String;");
    found.installer =
        JniFindClassGlobal(env, "com/quorvel/android/KTPA/QuorvRVDN/installer/GameInstaller");
    if (found.installer) {
        found.preferencesName =
            env->GetStaticFieldID(found.installer, "mPreferencesName", "Ljava/lang/String;");
        if (!found.preferencesName) JniClearException(env, "GameInstaller.mPreferencesName");
    }
    std::lock_guard<std::mutex> hold(lock);
    classes = found;
}

// Keeps a host folder: an empty or failed answer takes the default; one too long for the
// device's buffer is refused with a log line.
std::string Folder(const std::string& answer, const std::string& fallback, const char* what) {
    if (answer.size() >= FolderSize) {
        __android_log_print(ANDROID_LOG_ERROR, kTag,
                            "GLUE: host %s of %zu characters refused, using %s", what,
                            answer.size(), fallback.c_str());
        return fallback;
    }
    return answer.empty() ? fallback : answer;
}
} // namespace

void BridgeSetJavaVM(JavaVM* vm) {
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "GLUE: BridgeSetJavaVM: %p",
                        static_cast<void*>(vm));
    javaVm.store(vm);
    JNIEnv* env = BridgeGetEnv();
    if (!env) {
        __android_log_write(ANDROID_LOG_FATAL, kTag, "GLUE: BridgeSetJavaVM without environment");
        exit(1);
    }
    ResolveClasses(env);
    InAppBillingSetJavaVM(vm);
}

JNIEnv* BridgeGetEnv() {
    return current.Acquire();
}

jstring BridgeNewString(const char* text) {
    JNIEnv* env = BridgeGetEnv();
    if (!env || !text) return nullptr;
    jstring s = env->NewStringUTF(text);
    if (!s) JniClearException(env, "BridgeNewString");
    return s;
}

std::string BridgeGetSDFolder() {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!sdFolder.empty()) return sdFolder;
    }
    JNIEnv* env = BridgeGetEnv();
    HostClasses host;
    {
        std::lock_guard<std::mutex> hold(lock);
        host = classes;
    }
    if (!env || !host.getPreferenceString || !host.preferencesName) return HostSdGameFolder();
    auto store =
        static_cast<jstring>(env->GetStaticObjectField(host.installer, host.preferencesName));
    JniLocalString key(env, "SDFolder");
    auto answer = static_cast<jstring>(
        env->CallStaticObjectMethod(host.storage, host.getPreferenceString, key.Get(), store));
    const bool failed = JniClearException(env, "SUtils.getPreferenceString");
    if (store) env->DeleteLocalRef(store);
    const std::string text = failed ? std::string() : JniCopyString(env, answer);
    std::lock_guard<std::mutex> hold(lock);
    sdFolder = Folder(text, HostSdGameFolder(), "SD folder");
    return sdFolder;
}

std::string BridgeGetSaveFolder() {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!saveFolder.empty()) return saveFolder;
    }
    JNIEnv* env = BridgeGetEnv();
    HostClasses host;
    {
        std::lock_guard<std::mutex> hold(lock);
        host = classes;
    }
    if (!env || !host.getSaveFolder) return HostDataFolder();
    auto answer =
        static_cast<jstring>(env->CallStaticObjectMethod(host.storage, host.getSaveFolder));
    const bool failed = JniClearException(env, "SUtils.getSaveFolder");
    const std::string text = failed ? std::string() : JniCopyString(env, answer);
    std::lock_guard<std::mutex> hold(lock);
    saveFolder = Folder(text, HostDataFolder(), "save folder");
    return saveFolder;
}

std::string BridgeGetUserAgent() {
    JNIEnv* env = BridgeGetEnv();
    HostClasses host;
    {
        std::lock_guard<std::mutex> hold(lock);
        host = classes;
    }
    if (!env || !host.getUserAgent) return {};
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(host.device, host.getUserAgent));
    if (JniClearException(env, "Device.getUserAgent")) return {};
    return JniCopyString(env, answer);
}

void BridgeReplaceChar(char* text, char from, char to) {
    if (!text) return;
    for (; *text; ++text)
        if (*text == from) *text = to;
}

void BridgeForgetFolders() {
    std::lock_guard<std::mutex> hold(lock);
    sdFolder.clear();
    saveFolder.clear();
}
