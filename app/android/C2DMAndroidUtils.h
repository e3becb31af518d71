#pragma once
// The native side of the host's push-notification service: one call per static method of the
// host class, each on the calling thread's environment. Until the host's nativeInit export has
// run, and for a method the host class lacks, a call does nothing and answers 0, "" or null.
#include <jni.h>

#include <cstdint>
#include <string>

class C2DMAndroidUtils {
public:
    static int HasPushNotification();
    static int LaunchGamebyNotification();
    static void ResetNotificationStatus();
    static void ResetLaunchStatus();
    static void EnableDisablePushNotifications(int on);
    static void ShowAlert();
    static std::string GetTokenID();
    static std::string GetUserID();
    static std::string SendPush(jobject bundle, const char* a, const char* b);
    // Schedules a local notification after the delay (decimal seconds); answers its message id.
    static std::string SendPushToMyself(jobject bundle, const char* delaySeconds, const char* tag);
    static void SetOfflineUserCredential(const char* a, const char* b);
    static void SetOnlineUserCredential(const char* a, const char* b);
    static int SetOfflineDeviceCredential();
    static int DeletePush(const char* messageId);
    // A local reference to the host's bundle, or null.
    static jobject GetBundleData();
    static std::string GetVestrelToken(const char* a, const char* b, const char* c);
};

// Wall-clock milliseconds of the push bridge.
int64_t PushGetTimeMs();
