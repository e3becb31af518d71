#include "app/android/C2DMAndroidUtils.h"

#include "app/android/Bridge.h"
#include "app/android/Bundle.h"
#include "app/android/Jni.h"
#include "app/android/JniStaticMethods.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"

namespace {
enum Method {
    kHasPushNotification,
    kLaunchGamebyNotification,
    kResetNotificationStatus,
    kResetLaunchStatus,
    kEnableDisablePushNotifications,
    kShowAlert,
    kGetTokenID,
    kGetUserID,
    kSendPush,
    kSendPushToMyself,
    kSetOfflineUserCredential,
    kSetOnlineUserCredential,
    kSetOfflineDeviceCredential,
    kDeletePush,
    kGetBundleData,
    kGetVestrelToken,
    kMethodCount
};

struct MethodName {
    const char* name;
    const char* signature;
};

// In the order the host's methods are looked up.
const MethodName kMethods[kMethodCount] = {
    {"HasPushNotification", "()I"},
    {"LaunchGamebyNotification", "()I"},
    {"ResetNotificationStatus", "()V"},
    {"ResetLaunchStatus", "()V"},
    {"EnableDisablePushNotifications", "(I)V"},
    {"ShowAlert", "()V"},
    {"GetTokenID", "()Ljava/lang/String;"},
    {"GetUserID", "()Ljava/lang/String;"},
    {"SendPush", "(Landroid/os/Bundle;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"},
    {"SendPushToMyself",
     "(Landroid/os/Bundle;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"},
    {"SetOfflineUserCredential", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"SetOnlineUserCredential", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"SetOfflineDeviceCredential", "()I"},
    {"DeletePush", "(Ljava/lang/String;)I"},
    {"GetBundleData", "()Landroid/os/Bundle;"},
    {"GetVestrelToken",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"},
};

JniStaticMethods<kMethodCount> methods;

// The environment, class and id of one host method; false (with a log line) when any is missing.
bool Target(Method method, JNIEnv*& env, jclass& cls, jmethodID& id) {
    env = BridgeGetEnv();
    if (methods.Get(method, cls, id) && env) return true;
    __android_log_print(ANDROID_LOG_DEBUG, "GAME", "GLUE: C2DMAndroidUtils.%s not available",
                        kMethods[method].name);
    return false;
}

int CallInt(Method method) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return 0;
    const jint value = env->CallStaticIntMethod(cls, id);
    return JniClearException(env, kMethods[method].name) ? 0 : value;
}

void CallVoid(Method method) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return;
    env->CallStaticVoidMethod(cls, id);
    JniClearException(env, kMethods[method].name);
}

std::string CallText(Method method) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return {};
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    if (JniClearException(env, kMethods[method].name)) return {};
    return JniCopyString(env, text);
}

void CallTwoTexts(Method method, const char* a, const char* b) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return;
    JniLocalString ja(env, a);
    JniLocalString jb(env, b);
    env->CallStaticVoidMethod(cls, id, ja.Get(), jb.Get());
    JniClearException(env, kMethods[method].name);
}

std::string CallPush(Method method, jobject bundle, const char* a, const char* b) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return {};
    JniLocalString ja(env, a);
    JniLocalString jb(env, b);
    auto text =
        static_cast<jstring>(env->CallStaticObjectMethod(cls, id, bundle, ja.Get(), jb.Get()));
    if (JniClearException(env, kMethods[method].name)) return {};
    return JniCopyString(env, text);
}
} // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv* env,
                                                                                     jclass cls) {
    methods.LookUpOnce(env, cls, kMethods);
    BundleInit();
}

int C2DMAndroidUtils::HasPushNotification() {
    return CallInt(kHasPushNotification);
}

int C2DMAndroidUtils::LaunchGamebyNotification() {
    return CallInt(kLaunchGamebyNotification);
}

void C2DMAndroidUtils::ResetNotificationStatus() {
    CallVoid(kResetNotificationStatus);
}

void C2DMAndroidUtils::ResetLaunchStatus() {
    CallVoid(kResetLaunchStatus);
}

void C2DMAndroidUtils::EnableDisablePushNotifications(int on) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kEnableDisablePushNotifications, env, cls, id)) return;
    env->CallStaticVoidMethod(cls, id, jint(on));
    JniClearException(env, kMethods[kEnableDisablePushNotifications].name);
}

void C2DMAndroidUtils::ShowAlert() {
    CallVoid(kShowAlert);
}

std::string C2DMAndroidUtils::GetTokenID() {
    return CallText(kGetTokenID);
}

std::string C2DMAndroidUtils::GetUserID() {
    return CallText(kGetUserID);
}

std::string C2DMAndroidUtils::SendPush(jobject bundle, const char* a, const char* b) {
    return CallPush(kSendPush, bundle, a, b);
}

std::string C2DMAndroidUtils::SendPushToMyself(jobject bundle, const char* delaySeconds,
                                               const char* tag) {
    return CallPush(kSendPushToMyself, bundle, delaySeconds, tag);
}

void C2DMAndroidUtils::SetOfflineUserCredential(const char* a, const char* b) {
    CallTwoTexts(kSetOfflineUserCredential, a, b);
}

void C2DMAndroidUtils::SetOnlineUserCredential(const char* a, const char* b) {
    CallTwoTexts(kSetOnlineUserCredential, a, b);
}

int C2DMAndroidUtils::SetOfflineDeviceCredential() {
    return CallInt(kSetOfflineDeviceCredential);
}

int C2DMAndroidUtils::DeletePush(const char* messageId) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kDeletePush, env, cls, id)) return 0;
    JniLocalString text(env, messageId);
    const jint result = env->CallStaticIntMethod(cls, id, text.Get());
    return JniClearException(env, kMethods[kDeletePush].name) ? 0 : result;
}

jobject C2DMAndroidUtils::GetBundleData() {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kGetBundleData, env, cls, id)) return nullptr;
    jobject bundle = env->CallStaticObjectMethod(cls, id);
    return JniClearException(env, kMethods[kGetBundleData].name) ? nullptr : bundle;
}

std::string C2DMAndroidUtils::GetVestrelToken(const char* a, const char* b, const char* c) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kGetVestrelToken, env, cls, id)) return {};
    JniLocalString ja(env, a);
    JniLocalString jb(env, b);
    JniLocalString jc(env, c);
    auto text =
        static_cast<jstring>(env->CallStaticObjectMethod(cls, id, ja.Get(), jb.Get(), jc.Get()));
    if (JniClearException(env, kMethods[kGetVestrelToken].name)) return {};
    return JniCopyString(env, text);
}

int64_t PushGetTimeMs() {
    return System::GetTimeMs();
}
