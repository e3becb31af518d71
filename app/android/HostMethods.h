#pragma once
// The static methods of the host's Java game class, looked up once by the class's nativeInit
// export, and one wrapper per method the game calls. Every wrapper runs on the calling thread's
// environment and does nothing (answering 0, "" or its argument) when the class, the method or
// the environment is missing. The calls of the game framework (HostCalls.h) reach these through
// the handler that the lookup installs.
#include "app/android/HostCalls.h"
#include "app/android/JniStaticMethods.h"

#include <jni.h>

#include <string>

// The host's methods in the order they are looked up; the table has one row per entry.
struct HostMethod {
    enum Id : int {
        HostIsZeusDevice,
        HostIsDocomoZeusDevice,
        HostIsTouchPad,
        HostSendAppToBackground,
        HostExit,
        HostPause,
        HostOpenBrowser,
        HostIsInternetAvaliable,
        HostPrintDebug,
        HostGetCurrentTime,
        HostGetTextureFormat,
        HostGetPhoneManufacturer,
        HostGetPhoneModel,
        HostGetPhoneCPUName,
        HostGetPhoneCPUFreq,
        HostGetPhoneGPUName,
        HostGetPhoneLanguage,
        HostGetManufacture,
        HostGameLunchedfromPN,
        HostPostSms,
        HostPostEmail,
        HostShowToast,
        HostLaunchQVLive,
        HostNotifyTrophy,
        HostTouchTwitter,
        HostTouchFacebook,
        HostLaunchIGP,
        HostGetSDFolder,
        HostRestoreManageditems,
        HostShowAds,
        HostHideAds,
        HostLoadFreeCash,
        HostCheckFreeCashReady,
        HostShowFreeCash,
        HostSetProgress,
        Count,
    };
};

using HostMethodName = JniMethodName;
extern const HostMethodName HostMethods[HostMethod::Count];

// Keeps a global reference to the class, looks up every method of the table in order and
// installs the Java host as the game framework's host-call handler.
void HostLookUpMethods(JNIEnv* env, jclass cls);
// The handler that forwards the game framework's host calls to the Java host.
HostCallHandler* JavaHostCalls();
// Whether the method was found (tests and start-up code).
bool HostHasMethod(HostMethod::Id method);
// Copies the device texts (at most 39 characters each) and the CPU frequency the host reports
// into the device profile, and logs them.
void HostReadDeviceProfile();

int HostIsZeusDevice();
int HostIsDocomoZeusDevice();
void HostExit();
void HostOpenBrowser(const char* url);
// Whether the host has a network connection; spelt as the Java host's method is.
int HostIsInternetAvaliable();
// The host's SMS composer with a text and a link; its e-mail composer with a subject, a body
// and an extra line under it.
void HostPostSms(const char* text, const char* link);
void HostPostEmail(const char* subject, const char* body, const char* extraLine);
void HostShowToast(const char* text);
void HostLaunchQVLive(int page);
void HostNotifyTrophy(int index);
void HostLaunchIGP(int page);
// The SD data folder the host reports; "" when it cannot say.
std::string HostGetSDFolder();
void HostRestoreManageditems();
// Shows an advertisement of the kind, remapped 6 to 5, 8 to 6 and 5 to 8 on the way; answers
// the kind passed to the host (the argument when the host has no such method).
int HostShowAds(int kind, int a, int b);
void HostLoadFreeCash(int kind);
int HostCheckFreeCashReady();
void HostShowFreeCash();
