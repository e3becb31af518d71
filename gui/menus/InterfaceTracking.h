#pragma once
// The tracking events of the menus and the popup. Each queues one event of its type through
// the game's services: a value of 0 is left out and leaves its data key to the next value.
#include <cstdint>

namespace interface_tracking {
constexpr int32_t MenuEvent = 2696;
constexpr int32_t ShareEvent = 13715;
constexpr int32_t NotificationPromptEvent = 13717;
constexpr int32_t RatePromptEvent = 13718;
// The second value of a notification prompt: asked by the popup.
constexpr int32_t AskedByPopup = 16418;
// Or switched in the pause options.
constexpr int32_t SwitchedInOptions = 16417;
} // namespace interface_tracking

void SendMenuTrackingEvent(int32_t value);
void SendRatePromptEvent(int32_t answer);
void SendShareEvent(int32_t context, int32_t channel);
void SendNotificationPromptEvent(int32_t answer, int32_t source = interface_tracking::AskedByPopup);
