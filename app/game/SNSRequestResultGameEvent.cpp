/*
 * Turns an event id known only at run time into one of three event types whose id is a template
 * argument, which is why each id needs its own case. The success flag travels inside the event.
 */
#include "app/game/SNSRequestResultGameEvent.h"

#include "engine/core/EventManager.h"

#include <memory>

namespace game::sns {

void DispatchSNSResult(EventManager& events, int32_t eventId, bool success) {
    switch (eventId) {
    case SNSNameResultEvent:
        events.Dispatch(std::make_shared<SNSRequestResultGameEvent<SNSNameResultEvent>>(success));
        break;
    case SNSQVLiveLoginResultEvent:
        events.Dispatch(
            std::make_shared<SNSRequestResultGameEvent<SNSQVLiveLoginResultEvent>>(success));
        break;
    case SNSQVLivePostResultEvent:
        events.Dispatch(
            std::make_shared<SNSRequestResultGameEvent<SNSQVLivePostResultEvent>>(success));
        break;
    default:
        break;
    }
}

} // namespace game::sns
