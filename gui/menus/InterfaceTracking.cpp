/*
 * Gives menu and popup code one function per kind of tracking event, so that callers pass only the
 * values; events with a single value send 0 as the second.
 */
#include "gui/menus/InterfaceTracking.h"

#include "gui/menus/MenuServices.h"

using namespace interface_tracking;

void SendMenuTrackingEvent(int32_t value) {
    MenuServices::Get().SendTrackingEvent(MenuEvent, value, 0);
}

void SendRatePromptEvent(int32_t answer) {
    MenuServices::Get().SendTrackingEvent(RatePromptEvent, answer, 0);
}

void SendShareEvent(int32_t context, int32_t channel) {
    MenuServices::Get().SendTrackingEvent(ShareEvent, context, channel);
}

void SendNotificationPromptEvent(int32_t answer, int32_t source) {
    MenuServices::Get().SendTrackingEvent(NotificationPromptEvent, answer, source);
}
