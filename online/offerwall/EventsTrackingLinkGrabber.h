#pragma once
// The connection of one event upload: posts the body to the event-tracking service's beta host
// and, polled, judges the reply once. One upload at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZoltPlayerHttp;

class EventsTrackingLinkGrabber {
public:
    static constexpr int32_t NotSent = -1;
    static constexpr const char* UploadPath = "/";
    static constexpr const char* ProtocolVersion = "1";

    using FinishCallback = std::function<void(bool success)>;

    explicit EventsTrackingLinkGrabber(FinishCallback onFinish);
    ~EventsTrackingLinkGrabber();
    EventsTrackingLinkGrabber(const EventsTrackingLinkGrabber&) = delete;
    EventsTrackingLinkGrabber& operator=(const EventsTrackingLinkGrabber&) = delete;

    // The body's size, or NotSent (the callback told of the failure) while an upload is out,
    // without a host, or when the body would be too long.
    int32_t saveEvents(const std::string& gameId, const std::string& deviceId,
                       const std::string& timeStamp, const std::string& payload);
    void Update();

    bool IsReady() const { return ready; }

private:
    std::unique_ptr<ZoltPlayerHttp> connection;
    FinishCallback onFinish;
    bool ready = true;
};

// Success: status 200 and a reply that holds "200" as a whole token, not inside a number.
bool IsEventsUploadAccepted(int statusCode, const char* reply);
