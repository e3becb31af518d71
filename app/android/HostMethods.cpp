/*
 * Reaches the host's static Java methods through one table of names and signatures.
 * HostLookUpMethods resolves the table into the shared methods object, and the wrappers then call
 * through it by HostMethod::Id. JavaHost puts the same calls behind the HostCallHandler interface,
 * except for notifications, which go to LocalNotifications. Calls made before the lookup find no
 * method and fall back to their default answers.
 */
#include "app/android/HostMethods.h"

#include "app/android/Bridge.h"
#include "app/android/CGameConfig.h"
#include "app/android/Jni.h"
#include "app/android/JniStaticMethods.h"
#include "app/android/LocalNotifications.h"
#include "platform/AndroidLog.h"

// Rows are indexed by HostMethod::Id, so both lists must change together and in the same order. A
// signature gives the argument types and then the result: (III)V takes three ints and returns
// nothing. It must match the Java declaration exactly or the lookup does not find the method.
constexpr HostMethodName HostMethods[HostMethod::Count] = {
    {"isZeusDevice", "()I"},
    {"isDocomoZeusDevice", "()I"},
    {"IsTouchPad", "()I"},
    {"sendAppToBackground", "()V"},
    {"Exit", "()V"},
    {"Pause", "()V"},
    {"openBrowser", "(Ljava/lang/String;)V"},
    {"IsInternetAvaliable", "()I"},
    {"PrintDebug", "(Ljava/lang/String;)V"},
    {"GetCurrentTime", "()J"},
    {"GetTextureFormat", "()I"},
    {"GetPhoneManufacturer", "()Ljava/lang/String;"},
    {"GetPhoneModel", "()Ljava/lang/String;"},
    {"GetPhoneCPUName", "()Ljava/lang/String;"},
    {"GetPhoneCPUFreq", "()F"},
    {"GetPhoneGPUName", "()Ljava/lang/String;"},
    {"GetPhoneLanguage", "()I"},
    {"getManufacture", "()I"},
    {"gameLunchedfromPN", "()I"},
    {"PostSms", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"PostEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"showToast", "(Ljava/lang/String;)V"},
    {"launchQVLive", "(I)V"},
    {"notifyTrophy", "(I)V"},
    {"TouchTwitter", "()V"},
    {"TouchFacebook", "()V"},
    {"launchIGP", "(I)V"},
    {"getSDFolder", "()Ljava/lang/String;"},
    {"RestoreManageditems", "()V"},
    {"showAds", "(III)V"},
    {"hideAds", "()V"},
    {"loadFreeCash", "(I)V"},
    {"checkFreeCashReady", "()Z"},
    {"showFreeCash", "()V"},
    {"SetProgress", "(I)V"},
};
// An array with too few rows would still compile, with empty rows at its end, hence the count. Two
// swapped rows pass this check.
static_assert(JniRowCount(HostMethods) == HostMethod::Count, "one row per host method");

namespace {
const char* kTag = "GAME";

// The environment is asked for only once the method is known; a missing one logs nothing.
JniStaticMethods<HostMethod::Count> methods(HostMethods, {BridgeGetEnv, nullptr, true});

// A device text from the host into a profile field; a null answer leaves the field alone.
void ReadText(HostMethod::Id method, char* field) {
    // The exception check comes before the text is used, because JNI allows hardly any calls while
    // an exception is pending and the result of a failed call means nothing. The copy is bounded
    // by the size of the profile field.
    methods.CallWith(method, false, [method, field](JNIEnv* env, jclass cls, jmethodID id) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
        return !methods.Failed(env, method) &&
               JniCopyBounded(env, text, field, CGameConfig::TextSize);
    });
}

// The game framework's host calls, answered by the Java host.
class JavaHost : public HostCallHandler {
public:
    int32_t GetPhoneLanguage() override {
        return methods.CallInt(HostMethod::HostGetPhoneLanguage);
    }
    int32_t GameLunchedfromPN() override {
        return methods.CallInt(HostMethod::HostGameLunchedfromPN);
    }
    void SetProgress(int32_t shown) override {
        methods.CallVoid(HostMethod::HostSetProgress, shown);
    }
    void TouchTwitter() override { methods.CallVoid(HostMethod::HostTouchTwitter); }
    void TouchFacebook() override { methods.CallVoid(HostMethod::HostTouchFacebook); }
    void HideAds() override { methods.CallVoid(HostMethod::HostHideAds); }
    void ScheduleLocalNotification(const char* message, const char* button, int32_t delaySeconds,
                                   const char* id) override {
        // Notifications have no row in the HostMethods table; LocalNotifications makes these calls
        // itself.
        LocalNotifications::Schedule(message, button, delaySeconds, id);
    }
    void CancelLocalNotifications() override { LocalNotifications::CancelAll(); }
};
} // namespace

// Built on the first call and kept until the process ends, which meets the rule that the installed
// handler stays alive under its owner's care.
HostCallHandler* JavaHostCalls() {
    static JavaHost host;
    return &host;
}

void HostLookUpMethods(JNIEnv* env, jclass cls) {
    // A null argument leaves an earlier lookup and its handler in place.
    if (!env || !cls) return;
    // Done before the handler is installed, so that a game call arriving through the handler
    // already finds its method.
    methods.LookUp(env, cls);
    SetHostCallHandler(JavaHostCalls());
}

bool HostHasMethod(HostMethod::Id method) {
    // Get needs somewhere to put the class and the id; just its yes or no is wanted here.
    jclass cls;
    jmethodID id;
    return methods.Get(method, cls, id);
}

// Fills the profile one field at a time, so a method that is missing or fails costs its own field
// and the others are still read. The log then shows what the profile holds, including values left
// from before.
void HostReadDeviceProfile() {
    CGameConfig* config = CGameConfig::GetInstance();
    ReadText(HostMethod::HostGetPhoneManufacturer, config->m_sManufacturer);
    ReadText(HostMethod::HostGetPhoneModel, config->m_sModel);
    ReadText(HostMethod::HostGetPhoneCPUName, config->m_sCPUName);
    methods.CallWith(HostMethod::HostGetPhoneCPUFreq, false,
                     [config](JNIEnv* env, jclass cls, jmethodID id) {
                         const jfloat frequency = env->CallStaticFloatMethod(cls, id);
                         // Checked before the store, so that a failed call does not overwrite the
                         // frequency already in the profile.
                         if (methods.Failed(env, HostMethod::HostGetPhoneCPUFreq)) return false;
                         config->m_fCPUFreq = frequency;
                         return true;
                     });
    ReadText(HostMethod::HostGetPhoneGPUName, config->m_sGPUName);
    // Written with the plain write call because the text comes from the device: a percent sign in
    // it must not be taken as a format.
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sManufacturer);
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sModel);
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sCPUName);
    __android_log_print(ANDROID_LOG_INFO, kTag, "%f", double(config->m_fCPUFreq));
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sGPUName);
}

int HostIsZeusDevice() {
    return methods.CallInt(HostMethod::HostIsZeusDevice);
}

int HostIsDocomoZeusDevice() {
    return methods.CallInt(HostMethod::HostIsDocomoZeusDevice);
}

void HostExit() {
    __android_log_write(ANDROID_LOG_INFO, kTag,
                        "\n\nGLUE: nativeExit - THIS WILL NOT GET CALLED\n\n");
    methods.CallVoid(HostMethod::HostExit);
}

void HostOpenBrowser(const char* url) {
    methods.CallVoid(HostMethod::HostOpenBrowser, url);
}

int HostIsInternetAvaliable() {
    return methods.CallInt(HostMethod::HostIsInternetAvaliable);
}

void HostPostSms(const char* text, const char* link) {
    methods.CallVoid(HostMethod::HostPostSms, text, link);
}

void HostPostEmail(const char* subject, const char* body, const char* extraLine) {
    methods.CallVoid(HostMethod::HostPostEmail, subject, body, extraLine);
}

void HostShowToast(const char* text) {
    methods.CallVoid(HostMethod::HostShowToast, text);
}

void HostLaunchQVLive(int page) {
    methods.CallVoid(HostMethod::HostLaunchQVLive, page);
}

void HostNotifyTrophy(int index) {
    methods.CallVoid(HostMethod::HostNotifyTrophy, index);
}

void HostLaunchIGP(int page) {
    methods.CallVoid(HostMethod::HostLaunchIGP, page);
}

std::string HostGetSDFolder() {
    return methods.CallText(HostMethod::HostGetSDFolder);
}

void HostRestoreManageditems() {
    methods.CallVoid(HostMethod::HostRestoreManageditems);
}

int HostShowAds(int kind, int a, int b) {
    // The conditions all test the original kind, so the three values rotate in one step: 6 becomes
    // 5 and is not carried on to 8.
    const int mapped = kind == 6 ? 5 : kind == 8 ? 6 : kind == 5 ? 8 : kind;
    // The casts match the (III)V signature. With kind 8 the host gets 6 and the caller gets 6
    // back; if the call cannot be made, the caller gets 8.
    return methods.CallVoid(HostMethod::HostShowAds, jint(mapped), jint(a), jint(b)) ? mapped
                                                                                     : kind;
}

void HostLoadFreeCash(int kind) {
    methods.CallVoid(HostMethod::HostLoadFreeCash, kind);
}

int HostCheckFreeCashReady() {
    // The Java method returns a boolean (()Z), so it needs the boolean call and is turned into 1
    // or 0 here.
    return methods.CallBool(HostMethod::HostCheckFreeCashReady) ? 1 : 0;
}

void HostShowFreeCash() {
    methods.CallVoid(HostMethod::HostShowFreeCash);
}
