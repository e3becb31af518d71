/*
 * Routes the game's host calls through one process-wide handler pointer. SetHostCallHandler swaps
 * it at run time, and each call reads the pointer afresh, so a change takes effect from the next
 * call on.
 */
#include "app/android/HostCalls.h"

#include <atomic>

namespace {

std::atomic<HostCallHandler*> handler{nullptr};

} // namespace

void SetHostCallHandler(HostCallHandler* newHandler) {
    handler.store(newHandler);
}

HostCallHandler* GetHostCallHandler() {
    return handler.load();
}

int32_t HostGetPhoneLanguage() {
    // Loaded once into a local: testing and then loading again could meet a null stored by another
    // thread in between. The handler object itself must outlive calls already under way.
    HostCallHandler* h = handler.load();
    return h ? h->GetPhoneLanguage() : 0;
}

int32_t HostGameLunchedfromPN() {
    HostCallHandler* h = handler.load();
    return h ? h->GameLunchedfromPN() : 0;
}

void HostSetProgress(int32_t shown) {
    if (HostCallHandler* h = handler.load()) h->SetProgress(shown);
}

void HostTouchTwitter() {
    if (HostCallHandler* h = handler.load()) h->TouchTwitter();
}

void HostTouchFacebook() {
    if (HostCallHandler* h = handler.load()) h->TouchFacebook();
}

void HostHideAds() {
    if (HostCallHandler* h = handler.load()) h->HideAds();
}

void ScheduleLocalNotification(const char* message, const char* button, int32_t delaySeconds,
                               const char* id) {
    if (HostCallHandler* h = handler.load())
        h->ScheduleLocalNotification(message, button, delaySeconds, id);
}

void CancelLocalNotifications() {
    if (HostCallHandler* h = handler.load()) h->CancelLocalNotifications();
}
