#include "app/android/LocalNotifications.h"

#include "app/android/Bundle.h"
#include "app/android/C2DMAndroidUtils.h"
#include "platform/AndroidLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace {
const char* kTag = "GAME";
// The reminders' lines are verbose: each pause schedules six and each start cancels them.
std::mutex lock; // the game's thread schedules, the host's UI thread pauses and cancels
std::vector<std::string> ids;
} // namespace

void LocalNotifications::Schedule(const char* message, const char* buttonText, int delaySeconds,
                                  const char* /*idText*/) {
    const std::string delay = std::to_string(delaySeconds);
    __android_log_print(ANDROID_LOG_VERBOSE, kTag,
                        "All Push notification registrations time %d : %s :message : %s "
                        ":buttonText: %s",
                        delaySeconds, delay.c_str(), message ? message : "",
                        buttonText ? buttonText : "");
    jobject bundle = BundleNew();
    BundlePutString("subject", buttonText, bundle);
    BundlePutString("body", message, bundle);
    BundlePutString("type", "launch", bundle);
    std::string id = C2DMAndroidUtils::SendPushToMyself(bundle, delay.c_str(), "remind_play");
    BundleRelease(bundle);
    std::lock_guard<std::mutex> hold(lock);
    ids.push_back(std::move(id));
    __android_log_print(ANDROID_LOG_VERBOSE, kTag, "Creating PN  Iterator: %d ", int(ids.size()));
}

void LocalNotifications::CancelAll() {
    std::vector<std::string> cancelled;
    {
        std::lock_guard<std::mutex> hold(lock);
        cancelled.swap(ids);
    }
    for (size_t i = cancelled.size(); i-- > 0;) {
        __android_log_print(ANDROID_LOG_VERBOSE, kTag,
                            "Cancelling PN  Iterator: %d , Message Id : %s", int(i),
                            cancelled[i].c_str());
        C2DMAndroidUtils::DeletePush(cancelled[i].c_str());
    }
}

size_t LocalNotifications::Count() {
    std::lock_guard<std::mutex> hold(lock);
    return ids.size();
}
