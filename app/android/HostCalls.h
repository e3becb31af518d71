#pragma once
// The calls from the game into the host's static Java methods that the game framework makes.
// The glue installs the handler that reaches the Java host; without one (no host attached, as
// in native tests that install none) each call does nothing and returns 0.
#include <cstdint>

class HostCallHandler {
public:
    virtual ~HostCallHandler() = default;
    virtual int32_t GetPhoneLanguage() { return 0; }
    virtual int32_t GameLunchedfromPN() { return 0; }
    virtual void SetProgress(int32_t) {}
    virtual void TouchTwitter() {}
    virtual void TouchFacebook() {}
    virtual void HideAds() {}
    virtual void ScheduleLocalNotification(const char* /*message*/, const char* /*button*/,
                                           int32_t /*delaySeconds*/, const char* /*id*/) {}
    virtual void CancelLocalNotifications() {}
};

// The handler stays owned by the caller; null removes it.
void SetHostCallHandler(HostCallHandler* handler);
HostCallHandler* GetHostCallHandler();

int32_t HostGetPhoneLanguage();
int32_t HostGameLunchedfromPN();
void HostSetProgress(int32_t shown);
void HostTouchTwitter();
void HostTouchFacebook();
void HostHideAds();
void ScheduleLocalNotification(const char* message, const char* button, int32_t delaySeconds,
                               const char* id);
void CancelLocalNotifications();
