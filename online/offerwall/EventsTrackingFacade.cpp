/*
 * Starts an event upload and keeps its outcome in one status value behind global functions.
 * SendEventsTracking goes through SendEvents to the link grabber, UpdateEventsTracking polls it,
 * and the grabber's callback writes the result that GetEventsTrackingStatus reads. Without a
 * facade the forwarders do nothing, so CreateEventsTracking has to come first.
 */
#include "online/offerwall/EventsTrackingFacade.h"

#include "online/GameIdSettings.h"
#include "platform/AndroidLog.h"
#include "platform/Clock.h"
#include "platform/HostDevice.h"

#include <memory>

namespace {

constexpr const char* LogTag = "KESTRIN";

std::unique_ptr<EventsTrackingFacade>& Facade() {
    static std::unique_ptr<EventsTrackingFacade> facade;
    return facade;
}

} // namespace

EventsTrackingFacade::EventsTrackingFacade()
    : linkGrabber([this](bool success) { callbackFinishSendEvents(success); }) {}

void EventsTrackingFacade::SendEvents(const std::string& payload) {
    // Set before saveEvents, which calls the finish callback at once when it sends nothing; set
    // afterwards, Sending would overwrite that failure and stay.
    status = StatusSending;
    const std::string timeStamp = std::to_string(static_cast<long>(ReadWallClock().seconds));
    const std::string gameId = GetConfiguredGameId();
    // The device id stays out of the log.
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "Sending Events, pgid: %s, deviceId: %s",
                        gameId.c_str(), "(withheld)");
    linkGrabber.saveEvents(gameId, HostDeviceIdentifier(), timeStamp, payload);
}

void EventsTrackingFacade::callbackFinishSendEvents(bool success) {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "EventsTrackingFacade::callbackFinishSendEvents success: %d",
                        success ? 1 : 0);
    // Failure reads as Idle, the same as nothing sent; Accepted stays until a reset or the next
    // send.
    status = success ? StatusAccepted : StatusIdle;
}

void CreateEventsTracking() {
    Facade() = std::make_unique<EventsTrackingFacade>();
}

void DestroyEventsTracking() {
    Facade().reset();
}

void SendEventsTracking(const std::string& payload) {
    if (Facade()) Facade()->SendEvents(payload);
}

int32_t GetEventsTrackingStatus() {
    return Facade() ? Facade()->GetStatus() : EventsTrackingFacade::StatusIdle;
}

void ResetEventsTrackingStatus() {
    if (Facade()) Facade()->ResetStatus();
}

void UpdateEventsTracking() {
    if (Facade()) Facade()->Update();
}
