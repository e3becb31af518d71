#include "app/android/FacebookAndroidQVSocialLib.h"

#include "app/android/Jni.h"
#include "app/android/JniStaticMethods.h"
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"
#include "social/ClientSNSInterface.h"

#include <jni.h>
#include <string>

namespace {
const char* kTag = "FacebookAndroidQVSocialLib";

struct SocialMethod {
    enum Id : int {
        Init,
        SetAppId,
        Login,
        Logout,
        IsLoggedIn,
        GetMyInfo,
        PostToWall,
        Count,
    };
};

constexpr JniMethodName MethodTable[SocialMethod::Count] = {
    {"Init", "()V"},
    {"SetAppId", "(Ljava/lang/String;)V"},
    {"Login_facade", "()V"},
    {"Logout", "()V"},
    {"IsLoggedIn", "()Z"},
    {"GetMyInfo", "()V"},
    {"PostToWall_facade", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                          "String;Ljava/lang/String;)V"},
};
static_assert(JniRowCount(MethodTable) == SocialMethod::Count, "one row per method");

void ReportNoEnvironment() {
    __android_log_write(ANDROID_LOG_ERROR, kTag, "ERROR: Environment NOT OK :(");
}

// Only setting the application id reports a missing environment; init checks its own.
void LogMiss(int method, bool environmentMissing) {
    if (environmentMissing && method == SocialMethod::SetAppId) ReportNoEnvironment();
}

JniStaticMethods<SocialMethod::Count> methods(MethodTable, {NVThreadGetEnv, LogMiss, false});

void Enter(const char* shortName) {
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "In facebookAndroidQVSocialLib_%s", shortName);
}

constexpr int32_t Facebook = 3;
// The data of a loaded request is kept in a 256-byte buffer on the device.
constexpr size_t DataSize = 256;

// The text after the first "name":" up to the next double quote (the rest when none follows);
// empty without the marker.
std::string NameOf(const std::string& data) {
    static const std::string marker = "\"name\":\"";
    const size_t start = data.find(marker);
    if (start == std::string::npos) return {};
    const size_t from = start + marker.size();
    const size_t end = data.find('"', from);
    return data.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The front is created first when it does not exist yet; without a current request nothing
// happens.
void FailCurrentRequest() {
    ClientSNSInterface::GetInstance()->ChangeCurrentRequest([](SNSRequest& current) {
        current.result = "Facebook Android SNS ERROR: User canceled the post dialog.\n";
        current.state = SNSRequest::Failed;
    });
}

bool IsFacebook(const SNSRequest& request, int32_t type) {
    return request.network == Facebook && request.type == type;
}

void CallVoid(SocialMethod::Id method, const char* shortName) {
    Enter(shortName);
    methods.CallVoid(method);
}
} // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit(
    JNIEnv* env, jclass cls) {
    __android_log_write(ANDROID_LOG_INFO, "GAME",
                        "GLUE: qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit");
    __android_log_write(ANDROID_LOG_DEBUG, kTag, "FacebookAndroidQVSocialLib_nativeInit");
    __android_log_print(ANDROID_LOG_INFO, "GAME", "GLUE: JNIEnv %p", static_cast<void*>(env));
    methods.LookUp(env, cls);
}

extern "C" {
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
    JNIEnv*, jclass) {
    ClientSNSInterface::GetInstance()->ChangeCurrentRequest([](SNSRequest& current) {
        if (IsFacebook(current, 13) || IsFacebook(current, 12))
            current.state = SNSRequest::Finished;
    });
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete(
    JNIEnv*, jclass) {
    FailCurrentRequest();
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBFailWithError(
    JNIEnv*, jclass) {
    FailCurrentRequest();
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad(
    JNIEnv* env, jclass, jstring data) {
    char buffer[DataSize] = {};
    JniCopyBounded(env, data, buffer, sizeof buffer, false);
    __android_log_print(ANDROID_LOG_DEBUG, kTag,
                        "FacebookAndroidQVSocialLib_nativeOnFBDataLoad: %s", buffer);
    const std::string text = buffer;
    ClientSNSInterface::GetInstance()->ChangeCurrentRequest([&text](SNSRequest& current) {
        if (IsFacebook(current, 2)) {
            current.result = text;
            current.state = SNSRequest::Finished;
        } else if (IsFacebook(current, 7)) {
            current.result = NameOf(text);
            current.state = SNSRequest::Finished;
        }
    });
}
}

void facebookAndroidQVSocialLib_setAppId(const char* appId) {
    Enter("setAppId");
    methods.CallVoid(SocialMethod::SetAppId, appId);
}

void facebookAndroidQVSocialLib_init() {
    Enter("init");
    if (!NVThreadGetEnv()) {
        ReportNoEnvironment();
        return;
    }
    __android_log_write(ANDROID_LOG_DEBUG, kTag, "Environment OK");
    methods.CallVoid(SocialMethod::Init);
}

void facebookAndroidQVSocialLib_login() {
    CallVoid(SocialMethod::Login, "login");
}

void facebookAndroidQVSocialLib_logout() {
    CallVoid(SocialMethod::Logout, "logout");
}

int facebookAndroidQVSocialLib_isLoggedIn() {
    Enter("isLoggedIn");
    return methods.CallBool(SocialMethod::IsLoggedIn) ? 1 : 0;
}

void facebookAndroidQVSocialLib_getMyInfo() {
    CallVoid(SocialMethod::GetMyInfo, "getMyInfo");
}

void facebookAndroidQVSocialLib_postToWall(const char* a, const char* b, const char* c,
                                           const char* d, const char* e) {
    Enter("postToWall");
    methods.CallVoid(SocialMethod::PostToWall, a, b, c, d, e);
}
