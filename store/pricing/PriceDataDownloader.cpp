/*
 * Runs a cycle of one pricing request followed by one wait. Update drives the request and then
 * advances one of two timers; when the poll timer runs out, SendPriceRequest sends the query and
 * starts the stall timer. Success, failure and incomplete settings lead to Rearm, which drops the
 * stall timer and starts a new wait. A stall only gives the request up, so it gets to Rearm
 * through the failure listener.
 */
#include "store/pricing/PriceDataDownloader.h"

#include "engine/core/EventListener.h"
#include "engine/core/IntegerText.h"
#include "platform/AndroidLog.h"
#include "store/pricing/PricingServer.h"
#include "store/pricing/XmlPricingData.h"

#include <algorithm>

namespace {

constexpr const char* LogTag = "PRICING";
constexpr bool FromServer = true;
constexpr const char* CompressionOn = "1";

std::string& SettingsFolder() {
    static std::string folder;
    return folder;
}

uint32_t PollingPeriodOf(const std::string& text) {
    const std::optional<int32_t> value = ParseInt32(text.c_str());
    // The comparison is signed so that negative values are caught before the cast: "-5" and
    // "30000" both give 60000, while "90000" stays.
    if (!value || *value < static_cast<int32_t>(PriceDataDownloader::MinimumPollingMs))
        return PriceDataDownloader::MinimumPollingMs;
    return static_cast<uint32_t>(*value);
}

std::string QueryOf(const SettingsTree& settings) {
    // Name and value are joined with nothing between them, so any "=" has to be part of the
    // settings' own text.
    std::string query = settings.TextAt({"Query", "Product", "Param"}) +
                        settings.TextAt({"Query", "Product", "Value"});
    const std::string compression = settings.TextAt({"Query", "Compression", "Value"});
    if (compression == CompressionOn) {
        query += '&';
        query += settings.TextAt({"Query", "Compression", "Param"});
        query += compression;
    }
    return query;
}

} // namespace

void PriceDataDownloader::SetSettingsFolder(std::string folder) {
    SettingsFolder() = std::move(folder);
}

PriceDataDownloader::PriceDataDownloader() {
    // The folder is read only here, so SetSettingsFolder has to be called before construction.
    settings.Load(SettingsFolder() + SettingsFileName);
    request.AddListener(OnlineServiceRequest::Done,
                        EventListener::Bind(this, &PriceDataDownloader::OnRequestSucceeded));
    request.AddListener(OnlineServiceRequest::Failed,
                        EventListener::Bind(this, &PriceDataDownloader::OnRequestFailed));
    // Must come before Rearm, which builds the poll timer from this period.
    pollingMs = PollingPeriodOf(settings.TextAt({"PollingTimer"}));
    Rearm();
    // Due at once.
    pollTimer.SetElapsed(pollTimer.GetPeriod());
}

PriceDataDownloader::~PriceDataDownloader() {
    request.Cancel();
    pollTimer.Release();
    stallTimer.Release();
}

void PriceDataDownloader::Update(uint32_t stepMs) {
    request.Update();
    // One of the two counts: the stall timer while a request is out, else the poll timer. The
    // step that sends or gives up a request therefore counts for neither.
    if (stallTimer.IsActive())
        stallTimer.Advance(stepMs);
    else
        pollTimer.Advance(stepMs);
}

void PriceDataDownloader::SendPriceRequest() {
    const std::string& hostOverride = GetPricingHostOverride();
    const std::string host = hostOverride.empty() ? settings.TextAt({"Host"}) : hostOverride;
    const std::string path = settings.TextAt({"URL", UseBetaPricingServer() ? "Beta" : "Gold"});
    if (host.empty() || path.empty()) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "pricing settings give no host or path");
        // The poll timer is one-shot and has already fired, so without this call no later attempt
        // would be made.
        Rearm();
        return;
    }
    request.Send(OnlineServiceRequest::MethodGet, host, path, QueryOf(settings),
                 settings.TextAt({"Version"}));
    // While this timer is active, Update leaves the poll timer alone, so no second request goes
    // out on top of this one.
    stallTimer = StepTimer(StallMs, [this] { OnStalled(); });
}

void PriceDataDownloader::OnRequestSucceeded(game::common::EventPtr) {
    XmlPricingData data;
    // A reply that does not parse never gets to the database, and the next poll is scheduled all
    // the same.
    data.SetText(request.GetResponseText(), FromServer);
    Rearm();
}

void PriceDataDownloader::OnRequestFailed(game::common::EventPtr) {
    Rearm();
}

void PriceDataDownloader::OnStalled() {
    // The failure reaches the listeners at the next update, which re-arms the poll.
    __android_log_print(ANDROID_LOG_WARN, LogTag, "pricing request stalled; given up");
    request.GiveUp();
}

void PriceDataDownloader::Rearm() {
    stallTimer.Release();
    // This can run inside the poll timer's own callback; StepTimer settles itself first and calls
    // a copy, so the new timer stays in place.
    pollTimer = StepTimer(pollingMs, [this] { SendPriceRequest(); });
}
