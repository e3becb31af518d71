/*
 * Posts one event upload and reports its outcome through the finish callback. saveEvents fills the
 * body template, appends the payload and opens the connection; Update then has to be called until
 * the exchange ends, when it judges the reply and drops the connection. The ready flag is false
 * just between those two points, which keeps uploads from overlapping.
 */
#include "online/offerwall/EventsTrackingLinkGrabber.h"

#include "online/net/ZoltPlayerHttp.h"
#include "online/offerwall/OfferWallSettings.h"
#include "online/offerwall/ReplacePlaceholder.h"
#include "platform/AndroidLog.h"

#include <cctype>
#include <string_view>

namespace {

constexpr const char* LogTag = "KESTRIN";
constexpr const char* BodyTemplate = "pgid=GAME_PGID&udid=DEVICE_ID&ts=CURRENT_TS";
constexpr std::string_view AcceptedMark = "200";
constexpr int HttpOk = 200;

// A position past the end counts as no digit, so a mark that closes the text can still match. The
// cast matters because isdigit is undefined for negative char values.
bool IsDigitAt(std::string_view text, size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

} // namespace

// Tries the occurrences of "200" in turn and accepts the first with no digit on either side:
// "code:200" passes, "1200" and "2001" fail, and "2001 200" passes at its second match, index 5.
bool IsEventsUploadAccepted(int statusCode, const char* reply) {
    if (statusCode != HttpOk || !reply) return false;
    const std::string_view text(reply);
    for (size_t at = text.find(AcceptedMark); at != std::string_view::npos;
         at = text.find(AcceptedMark, at + 1)) {
        const bool digitBefore = at > 0 && IsDigitAt(text, at - 1);
        if (!digitBefore && !IsDigitAt(text, at + AcceptedMark.size())) return true;
    }
    return false;
}

EventsTrackingLinkGrabber::EventsTrackingLinkGrabber(FinishCallback onFinish)
    : onFinish(std::move(onFinish)) {}

EventsTrackingLinkGrabber::~EventsTrackingLinkGrabber() {
    if (connection && connection->IsInProgress()) connection->Cancel();
}

int32_t EventsTrackingLinkGrabber::saveEvents(const std::string& gameId,
                                              const std::string& deviceId,
                                              const std::string& timeStamp,
                                              const std::string& payload) {
    if (!ready) {
        // A refusal reaches the callback before saveEvents returns, so the owner must be ready for
        // it inside its own call.
        onFinish(false);
        return NotSent;
    }
    const std::string& host = GetEventsUploadHost();
    // Game id 7, device ab and time 100 give "pgid=7&udid=ab&ts=100". The payload is later
    // appended right behind this, unencoded, so it has to bring its own "&".
    std::optional<std::string> body = ReplacePlaceholders(
        BodyTemplate, {{"GAME_PGID", gameId}, {"DEVICE_ID", deviceId}, {"CURRENT_TS", timeStamp}});
    if (host.empty() || !body) {
        __android_log_print(
            ANDROID_LOG_DEBUG, LogTag,
            "EventsTrackingLinkGrabber::saveEvents Couldn't create HTTP connection");
        onFinish(false);
        return NotSent;
    }
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "---EVENTSTRACKING-------------------------------Start send event ----\n");
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "---EVENTSTRACKING-----------------------GAME_PGID----:-------%s\n",
                        gameId.c_str());
    // The device id stays out of the log.
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "---EVENTSTRACKING-----------------------DEVICE_ID----:-------%s\n",
                        deviceId.empty() ? "" : "(withheld)");
    *body += payload;
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "---EVENTSTRACKING----------------------------URL---:------%s\n",
                        UploadPath);
    connection = std::make_unique<ZoltPlayerHttp>(host.c_str(), ProtocolVersion, nullptr);
    connection->sendByPost(UploadPath, body->c_str(), nullptr, true);
    ready = false;
    return static_cast<int32_t>(body->size());
}

void EventsTrackingLinkGrabber::Update() {
    if (!connection || ready) return;
    connection->UpdateRequest();
    if (connection->IsInProgress()) return;
    // What a failed exchange left in the buffer is no reply, whatever it says.
    const char* reply = connection->IsErrorOccurred() ? nullptr : connection->GetResponse();
    const bool accepted = IsEventsUploadAccepted(connection->GetStatusCode(), reply);
    // Set before the callback so that IsReady already holds there. The callback must not start
    // another upload, though: the old reply is still logged below, and the reset after it would
    // drop the new connection.
    ready = true;
    onFinish(accepted);
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "---EVENTSTRACKING----------------------------Response from server---:"
                        "------%s\n",
                        reply ? reply : "");
    connection.reset();
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "---deleted connection\n");
}
