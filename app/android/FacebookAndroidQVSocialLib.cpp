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

enum SocialMethod {
    kInit,
    kSetAppId,
    kLogin,
    kLogout,
    kIsLoggedIn,
    kGetMyInfo,
    kPostToWall,
    kCount
};

const struct {
    const char* name;
    const char* signature;
} kMethods[kCount] = {
    {"Init", "()V"},
    {"SetAppId", "(Ljava/lang/String;)V"},
    {"Login_facade", "()V"},
    {"Logout", "()V"},
    {"IsLoggedIn", "()Z"},
    {"GetMyInfo", "()V"},
    {"PostToWall_facade", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                          "String;Ljava/lang/String;)V"},
};

JniStaticMethods<kCount> methods;

void Enter(const char* shortName) {
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "In facebookAndroidQVSocialLib_%s", shortName);
}

// The environment, class and method of one call; false when any is missing.
bool Target(SocialMethod method, JNIEnv*& env, jclass& cls, jmethodID& id, bool reportEnv) {
    env = NVThreadGetEnv();
    if (!env) {
        if (reportEnv) __android_log_write(ANDROID_LOG_ERROR, kTag, "ERROR: Environment NOT OK :(");
        return false;
    }
    return methods.Get(method, cls, id);
}

constexpr int32_t kFacebook = 3;
// The data of a loaded request is kept in a 256-byte buffer on the device.
constexpr size_t kDataSize = 256;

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
    return request.network == kFacebook && request.type == type;
}

void CallVoid(SocialMethod method, const char* shortName) {
    Enter(shortName);
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id, false)) return;
    env->CallStaticVoidMethod(cls, id);
    JniClearException(env, kMethods[method].name);
}
} // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit(
    JNIEnv* env, jclass cls) {
    __android_log_write(ANDROID_LOG_INFO, "GAME",
                        "GLUE: qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeInit");
    __android_log_write(ANDROID_LOG_DEBUG, kTag, "FacebookAndroidQVSocialLib_nativeInit");
    __android_log_print(ANDROID_LOG_INFO, "GAME", "GLUE: JNIEnv %p", static_cast<void*>(env));
    methods.LookUp(env, cls, kMethods);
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
    char buffer[kDataSize] = {};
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
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kSetAppId, env, cls, id, true)) return;
    JniLocalString text(env, appId);
    env->CallStaticVoidMethod(cls, id, text.Get());
    JniClearException(env, kMethods[kSetAppId].name);
}

void facebookAndroidQVSocialLib_init() {
    Enter("init");
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    const bool ready = Target(kInit, env, cls, id, true);
    if (!env) return;
    __android_log_write(ANDROID_LOG_DEBUG, kTag, "Environment OK");
    if (!ready) return;
    env->CallStaticVoidMethod(cls, id);
    JniClearException(env, kMethods[kInit].name);
}

void facebookAndroidQVSocialLib_login() {
    CallVoid(kLogin, "login");
}

void facebookAndroidQVSocialLib_logout() {
    CallVoid(kLogout, "logout");
}

int facebookAndroidQVSocialLib_isLoggedIn() {
    Enter("isLoggedIn");
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kIsLoggedIn, env, cls, id, false)) return 0;
    const jboolean loggedIn = env->CallStaticBooleanMethod(cls, id);
    return !JniClearException(env, kMethods[kIsLoggedIn].name) && loggedIn ? 1 : 0;
}

void facebookAndroidQVSocialLib_getMyInfo() {
    CallVoid(kGetMyInfo, "getMyInfo");
}

void facebookAndroidQVSocialLib_postToWall(const char* a, const char* b, const char* c,
                                           const char* d, const char* e) {
    Enter("postToWall");
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kPostToWall, env, cls, id, false)) return;
    JniLocalString ja(env, a);
    JniLocalString jb(env, b);
    JniLocalString jc(env, c);
    JniLocalString jd(env, d);
    JniLocalString je(env, e);
    env->CallStaticVoidMethod(cls, id, ja.Get(), jb.Get(), jc.Get(), jd.Get(), je.Get());
    JniClearException(env, kMethods[kPostToWall].name);
}
