#pragma once
// Local reminder notifications through the host's push service: each is a bundle with
// "subject", "body" and "type" = "launch" sent to this device after a delay under the tag
// "remind_play"; the ids the host returns are kept (as many as are scheduled) for the cancel.
#include <cstddef>

class LocalNotifications {
public:
    static void Schedule(const char* message, const char* buttonText, int delaySeconds,
                         const char* idText);
    // Cancels every scheduled notification, the last first, and empties the list.
    static void CancelAll();
    static size_t Count();
};
