#include "app/android/HostMethods.h"

#include "app/android/Bridge.h"
#include "app/android/CGameConfig.h"
#include "app/android/Jni.h"
#include "app/android/JniStaticMethods.h"
#include "app/android/LocalNotifications.h"
#include "platform/AndroidLog.h"

const HostMethodName kHostMethods[kHostMethodCount] = {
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

namespace {
const char* kTag = "GAME";

JniStaticMethods<kHostMethodCount> methods;

// The calling thread's environment, the class and the method; false when any is missing.
bool Target(HostMethod method, JNIEnv*& env, jclass& cls, jmethodID& id) {
    if (!methods.Get(method, cls, id)) return false;
    env = BridgeGetEnv();
    return env != nullptr;
}

bool Failed(JNIEnv* env, HostMethod method) {
    return JniClearException(env, kHostMethods[method].name);
}

void CallVoid(HostMethod method) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return;
    env->CallStaticVoidMethod(cls, id);
    Failed(env, method);
}

void CallVoidInt(HostMethod method, int value) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return;
    env->CallStaticVoidMethod(cls, id, jint(value));
    Failed(env, method);
}

void CallVoidTexts(HostMethod method, const char* a, const char* b = nullptr,
                   const char* c = nullptr) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return;
    JniLocalString ja(env, a);
    JniLocalString jb(env, b);
    JniLocalString jc(env, c);
    env->CallStaticVoidMethod(cls, id, ja.Get(), jb.Get(), jc.Get());
    Failed(env, method);
}

int CallInt(HostMethod method) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return 0;
    const jint value = env->CallStaticIntMethod(cls, id);
    return Failed(env, method) ? 0 : value;
}

// A device text from the host into a profile field; a null answer leaves the field alone.
void ReadText(HostMethod method, char* field) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(method, env, cls, id)) return;
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    if (Failed(env, method)) return;
    JniCopyBounded(env, text, field, CGameConfig::kTextSize);
}
// The game framework's host calls, answered by the Java host.
class JavaHost : public HostCallHandler {
public:
    int32_t GetPhoneLanguage() override { return CallInt(kHostGetPhoneLanguage); }
    int32_t GameLunchedfromPN() override { return CallInt(kHostGameLunchedfromPN); }
    void SetProgress(int32_t shown) override { CallVoidInt(kHostSetProgress, shown); }
    void TouchTwitter() override { CallVoid(kHostTouchTwitter); }
    void TouchFacebook() override { CallVoid(kHostTouchFacebook); }
    void HideAds() override { CallVoid(kHostHideAds); }
    void ScheduleLocalNotification(const char* message, const char* button, int32_t delaySeconds,
                                   const char* id) override {
        LocalNotifications::Schedule(message, button, delaySeconds, id);
    }
    void CancelLocalNotifications() override { LocalNotifications::CancelAll(); }
};
} // namespace

HostCallHandler* JavaHostCalls() {
    static JavaHost host;
    return &host;
}

void HostLookUpMethods(JNIEnv* env, jclass cls) {
    if (!env || !cls) return;
    methods.LookUp(env, cls, kHostMethods);
    SetHostCallHandler(JavaHostCalls());
}

bool HostHasMethod(HostMethod method) {
    jclass cls;
    jmethodID id;
    return methods.Get(method, cls, id);
}

void HostReadDeviceProfile() {
    CGameConfig* config = CGameConfig::GetInstance();
    ReadText(kHostGetPhoneManufacturer, config->m_sManufacturer);
    ReadText(kHostGetPhoneModel, config->m_sModel);
    ReadText(kHostGetPhoneCPUName, config->m_sCPUName);
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (Target(kHostGetPhoneCPUFreq, env, cls, id)) {
        const jfloat frequency = env->CallStaticFloatMethod(cls, id);
        if (!Failed(env, kHostGetPhoneCPUFreq)) config->m_fCPUFreq = frequency;
    }
    ReadText(kHostGetPhoneGPUName, config->m_sGPUName);
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sManufacturer);
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sModel);
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sCPUName);
    __android_log_print(ANDROID_LOG_INFO, kTag, "%f", double(config->m_fCPUFreq));
    __android_log_write(ANDROID_LOG_INFO, kTag, config->m_sGPUName);
}

int HostIsZeusDevice() {
    return CallInt(kHostIsZeusDevice);
}

int HostIsDocomoZeusDevice() {
    return CallInt(kHostIsDocomoZeusDevice);
}

void HostExit() {
    __android_log_write(ANDROID_LOG_INFO, kTag,
                        "\n\nGLUE: nativeExit - THIS WILL NOT GET CALLED\n\n");
    CallVoid(kHostExit);
}

void HostOpenBrowser(const char* url) {
    CallVoidTexts(kHostOpenBrowser, url);
}

int HostIsInternetAvaliable() {
    return CallInt(kHostIsInternetAvaliable);
}

void HostPostSms(const char* number, const char* text) {
    CallVoidTexts(kHostPostSms, number, text);
}

void HostPostEmail(const char* address, const char* subject, const char* body) {
    CallVoidTexts(kHostPostEmail, address, subject, body);
}

void HostShowToast(const char* text) {
    CallVoidTexts(kHostShowToast, text);
}

void HostLaunchQVLive(int page) {
    CallVoidInt(kHostLaunchQVLive, page);
}

void HostNotifyTrophy(int index) {
    CallVoidInt(kHostNotifyTrophy, index);
}

void HostLaunchIGP(int page) {
    CallVoidInt(kHostLaunchIGP, page);
}

std::string HostGetSDFolder() {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kHostGetSDFolder, env, cls, id)) return {};
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    if (Failed(env, kHostGetSDFolder)) return {};
    return JniCopyString(env, text);
}

void HostRestoreManageditems() {
    CallVoid(kHostRestoreManageditems);
}

int HostShowAds(int kind, int a, int b) {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kHostShowAds, env, cls, id)) return kind;
    const int mapped = kind == 6 ? 5 : kind == 8 ? 6 : kind == 5 ? 8 : kind;
    env->CallStaticVoidMethod(cls, id, jint(mapped), jint(a), jint(b));
    Failed(env, kHostShowAds);
    return mapped;
}

void HostLoadFreeCash(int kind) {
    CallVoidInt(kHostLoadFreeCash, kind);
}

int HostCheckFreeCashReady() {
    JNIEnv* env;
    jclass cls;
    jmethodID id;
    if (!Target(kHostCheckFreeCashReady, env, cls, id)) return 0;
    const jboolean ready = env->CallStaticBooleanMethod(cls, id);
    return !Failed(env, kHostCheckFreeCashReady) && ready ? 1 : 0;
}

void HostShowFreeCash() {
    CallVoid(kHostShowFreeCash);
}
