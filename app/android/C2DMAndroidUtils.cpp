#include "app/android/C2DMAndroidUtils.h"

#include "app/android/Bridge.h"
#include "app/android/Bundle.h"
#include "app/android/JniStaticMethods.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"

namespace {
struct Method {
    enum Id : int {
        HasPushNotification,
        LaunchGamebyNotification,
        ResetNotificationStatus,
        ResetLaunchStatus,
        EnableDisablePushNotifications,
        ShowAlert,
        GetTokenID,
        GetUserID,
        SendPush,
        SendPushToMyself,
        SetOfflineUserCredential,
        SetOnlineUserCredential,
        SetOfflineDeviceCredential,
        DeletePush,
        GetBundleData,
        GetVestrelToken,
        Count,
    };
};

// In the order the host's methods are looked up.
constexpr JniMethodName MethodTable[Method::Count] = {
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

static_assert(JniRowCount(MethodTable) == Method::Count, "one row per method");

void LogMiss(int method, bool) {
    __android_log_print(ANDROID_LOG_DEBUG, "GAME", "GLUE: C2DMAndroidUtils.%s not available",
                        MethodTable[method].name);
}

JniStaticMethods<Method::Count> methods(MethodTable, {BridgeGetEnv, LogMiss, false});
} // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv* env,
                                                                                     jclass cls) {
    methods.LookUpOnce(env, cls);
    BundleInit();
}

int C2DMAndroidUtils::HasPushNotification() {
    return methods.CallInt(Method::HasPushNotification);
}

int C2DMAndroidUtils::LaunchGamebyNotification() {
    return methods.CallInt(Method::LaunchGamebyNotification);
}

void C2DMAndroidUtils::ResetNotificationStatus() {
    methods.CallVoid(Method::ResetNotificationStatus);
}

void C2DMAndroidUtils::ResetLaunchStatus() {
    methods.CallVoid(Method::ResetLaunchStatus);
}

void C2DMAndroidUtils::EnableDisablePushNotifications(int on) {
    methods.CallVoid(Method::EnableDisablePushNotifications, jint(on));
}

void C2DMAndroidUtils::ShowAlert() {
    methods.CallVoid(Method::ShowAlert);
}

std::string C2DMAndroidUtils::GetTokenID() {
    return methods.CallText(Method::GetTokenID);
}

std::string C2DMAndroidUtils::GetUserID() {
    return methods.CallText(Method::GetUserID);
}

std::string C2DMAndroidUtils::SendPush(jobject bundle, const char* a, const char* b) {
    return methods.CallText(Method::SendPush, bundle, a, b);
}

std::string C2DMAndroidUtils::SendPushToMyself(jobject bundle, const char* delaySeconds,
                                               const char* tag) {
    return methods.CallText(Method::SendPushToMyself, bundle, delaySeconds, tag);
}

void C2DMAndroidUtils::SetOfflineUserCredential(const char* a, const char* b) {
    methods.CallVoid(Method::SetOfflineUserCredential, a, b);
}

void C2DMAndroidUtils::SetOnlineUserCredential(const char* a, const char* b) {
    methods.CallVoid(Method::SetOnlineUserCredential, a, b);
}

int C2DMAndroidUtils::SetOfflineDeviceCredential() {
    return methods.CallInt(Method::SetOfflineDeviceCredential);
}

int C2DMAndroidUtils::DeletePush(const char* messageId) {
    return methods.CallInt(Method::DeletePush, messageId);
}

jobject C2DMAndroidUtils::GetBundleData() {
    return methods.CallObject(Method::GetBundleData);
}

std::string C2DMAndroidUtils::GetVestrelToken(const char* a, const char* b, const char* c) {
    return methods.CallText(Method::GetVestrelToken, a, b, c);
}

int64_t PushGetTimeMs() {
    return System::GetTimeMs();
}
