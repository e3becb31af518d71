#pragma once
// The event upload's entry: posts a block of events, prefixed with the game id, the device id
// and a time stamp, and keeps whether the service accepted it. Nothing in the game's step drives
// it; a caller with events to upload calls UpdateEventsTracking while the status is Sending.
#include "online/offerwall/EventsTrackingLinkGrabber.h"

#include <cstdint>
#include <string>

class EventsTrackingFacade {
public:
    static constexpr int32_t StatusIdle = 0;
    static constexpr int32_t StatusSending = 1;
    static constexpr int32_t StatusAccepted = 2;

    EventsTrackingFacade();
    virtual ~EventsTrackingFacade() = default;

    void SendEvents(const std::string& payload);
    void Update() { linkGrabber.Update(); }
    void callbackFinishSendEvents(bool success);

    int32_t GetStatus() const { return status; }
    void ResetStatus() { status = StatusIdle; }

private:
    EventsTrackingLinkGrabber linkGrabber;
    int32_t status = StatusIdle;
};

void CreateEventsTracking();
void DestroyEventsTracking();
void SendEventsTracking(const std::string& payload);
// StatusIdle without a facade.
int32_t GetEventsTrackingStatus();
void ResetEventsTrackingStatus();
void UpdateEventsTracking();
