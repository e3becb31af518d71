/*
 * Bridges the social front and the host's Facebook class in both directions. Outgoing calls log
 * their name and go through one shared method table, which the class's nativeInit export fills;
 * before that they have no method to call. Answers come back through the nativeOnFB exports, which
 * queue a completion for the front instead of acting on it. InstallFacebookSocialHooks gives the
 * front function pointers to the outgoing calls, so the front needs no JNI of its own.
 */
#include "app/android/FacebookAndroidQVSocialLib.h"

#include "app/android/HostMethods.h"
#include "app/android/Jni.h"
#include "app/android/JniStaticMethods.h"
#include "app/android/NVThread.h"
#include "app/android/ScaledTouch.h"
#include "platform/AndroidLog.h"
#include "platform/GluePaths.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSHostHooks.h"

#include <jni.h>
#include <string>
#include <utility>

namespace {
const char* kTag = "FacebookAndroidQVSocialLib";

// The values index MethodTable, so a new method needs its enumerator and its row at the same
// position, before Count.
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

// The host's names differ from the enumerators for Login and PostToWall. Each signature must fit
// the arguments its wrapper passes: SetAppId takes one String and PostToWall takes five.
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
// This catches a missing row but not two rows in the wrong order, which would call the wrong host
// method.
static_assert(JniRowCount(MethodTable) == SocialMethod::Count, "one row per method");

void ReportNoEnvironment() {
    __android_log_write(ANDROID_LOG_ERROR, kTag, "ERROR: Environment NOT OK :(");
}

// Only setting the application id reports a missing environment; init checks its own.
void LogMiss(int method, bool environmentMissing) {
    if (environmentMissing && method == SocialMethod::SetAppId) ReportNoEnvironment();
}

// NVThreadGetEnv is asked for the environment at call time because a JNIEnv belongs to one thread
// and these calls may come from several.
JniStaticMethods<SocialMethod::Count> methods(MethodTable, {NVThreadGetEnv, LogMiss, false});

void Enter(const char* shortName) {
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "In facebookAndroidQVSocialLib_%s", shortName);
}

// The loaded data reaches the request whole up to this size; its log line stays cut at the
// device's 255 characters.
constexpr size_t MaxDataBytes = 64 * 1024;
constexpr int LoggedDataChars = 255;

// Completions run on the host's threads: they only hand their answer to the front, which
// applies it on the logic thread.
void Post(SNSHostCompletion::Kind kind, std::string data = {}) {
    // The completion owns its text, so nothing in it depends on the Java string once the export
    // has returned to the host.
    SNSHostCompletion completion;
    completion.network = CLIENT_SNS_FACEBOOK;
    completion.kind = kind;
    completion.data = std::move(data);
    ClientSNSInterface::PostCompletion(completion);
}

// Gives MakeDataPath the one-argument shape the hook needs, with its second argument fixed to
// false.
std::string DataPath(const char* name) {
    return MakeDataPath(name, false);
}

// Serves the calls that have neither arguments nor an answer: login, logout and getMyInfo.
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
    // The class reference passed in here is the one the methods are looked up on; the outgoing
    // calls depend on this step.
    methods.LookUp(env, cls);
}

extern "C" {
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
    JNIEnv*, jclass) {
    Post(SNSHostCompletion::DialogDidComplete);
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidNotComplete(
    JNIEnv*, jclass) {
    Post(SNSHostCompletion::DialogDidNotComplete);
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBFailWithError(
    JNIEnv*, jclass) {
    Post(SNSHostCompletion::FailWithError);
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDataLoad(
    JNIEnv* env, jclass, jstring data) {
    std::string text = JniCopyString(env, data, false);
    // A text of 70000 bytes goes on with its first 65536, and the log line gives both numbers.
    if (text.size() > MaxDataBytes) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag,
                            "FacebookAndroidQVSocialLib_nativeOnFBDataLoad: %zu bytes, cut to %zu",
                            text.size(), MaxDataBytes);
        text.resize(MaxDataBytes);
    }
    // The precision limits the output to 255 bytes, so logging needs no shortened copy.
    __android_log_print(ANDROID_LOG_DEBUG, kTag,
                        "FacebookAndroidQVSocialLib_nativeOnFBDataLoad: %.*s", LoggedDataChars,
                        text.c_str());
    // The text is moved away here, so the log lines that read it have to come first.
    Post(SNSHostCompletion::DataLoad, std::move(text));
}
}

// The hooks are plain functions without state, so installing them needs no class look-up to have
// happened yet.
void InstallFacebookSocialHooks() {
    SNSHostHooks hooks;
    hooks.facebookSetAppId = &facebookAndroidQVSocialLib_setAppId;
    hooks.facebookInit = &facebookAndroidQVSocialLib_init;
    hooks.facebookLogin = &facebookAndroidQVSocialLib_login;
    hooks.facebookLogout = &facebookAndroidQVSocialLib_logout;
    hooks.facebookIsLoggedIn = &facebookAndroidQVSocialLib_isLoggedIn;
    hooks.facebookGetMyInfo = &facebookAndroidQVSocialLib_getMyInfo;
    hooks.facebookPostToWall = &facebookAndroidQVSocialLib_postToWall;
    hooks.makeDataPath = &DataPath;
    hooks.isInternetAvailable = &HostIsInternetAvaliable;
    hooks.clearTouches = &ClearGameTouches;
    SetSNSHostHooks(hooks);
}

void facebookAndroidQVSocialLib_setAppId(const char* appId) {
    Enter("setAppId");
    methods.CallVoid(SocialMethod::SetAppId, appId);
}

void facebookAndroidQVSocialLib_init() {
    Enter("init");
    // Tested before the call so that the log tells a missing environment from a good one; LogMiss
    // stays silent for this method.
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
    // Turns the host's boolean into the 1 or 0 that the hook's int result carries.
    return methods.CallBool(SocialMethod::IsLoggedIn) ? 1 : 0;
}

void facebookAndroidQVSocialLib_getMyInfo() {
    CallVoid(SocialMethod::GetMyInfo, "getMyInfo");
}

void facebookAndroidQVSocialLib_postToWall(const char* a, const char* b, const char* c,
                                           const char* d, const char* e) {
    Enter("postToWall");
    // The five texts keep their order and must stay five, matching the String parameters in the
    // PostToWall row.
    methods.CallVoid(SocialMethod::PostToWall, a, b, c, d, e);
}
