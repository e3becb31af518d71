/*
 * Runs a loop of timer and request: the timer's lambda sends, and the request's listeners take the
 * answer and set up a new timer. Success and failure both end in Rearm, so a failed request does
 * not stop the polling. Each downloader copies the shared settings when built, so SetSettings
 * reaches only those made afterwards.
 */
#include "store/PriceDataDownloader.h"

#include "app/game/EventListener.h"
#include "store/XmlPricingData.h"

namespace {

PriceDataDownloader::Settings& SharedSettings() {
    static PriceDataDownloader::Settings settings;
    return settings;
}

constexpr bool FromServer = true;

} // namespace

void PriceDataDownloader::SetSettings(const Settings& settings) {
    SharedSettings() = settings;
}

const PriceDataDownloader::Settings& PriceDataDownloader::GetSettings() {
    return SharedSettings();
}

PriceDataDownloader::PriceDataDownloader() : settings(SharedSettings()) {
    request.AddListener(OnlineServiceRequest::Done,
                        EventListener::Bind(this, &PriceDataDownloader::OnRequestSucceeded));
    request.AddListener(OnlineServiceRequest::Failed,
                        EventListener::Bind(this, &PriceDataDownloader::OnRequestFailed));
    Rearm();
    // Due at once.
    pollTimer.SetElapsed(pollTimer.GetPeriod());
}

PriceDataDownloader::~PriceDataDownloader() {
    request.Cancel();
    pollTimer.Release();
}

void PriceDataDownloader::Update(uint32_t stepMs) {
    // The request goes first, so an answer seen in this step rearms the timer before it advances.
    // A request the timer then sends is first polled in the next step.
    request.Update();
    pollTimer.Advance(stepMs);
}

void PriceDataDownloader::SendPriceRequest() {
    if (settings.host.empty()) return;
    request.Send(OnlineServiceRequest::MethodGet, settings.host, settings.path, settings.query,
                 settings.version);
}

void PriceDataDownloader::OnRequestSucceeded(game::common::EventPtr) {
    XmlPricingData data;
    data.SetData(request.GetResponseText(), FromServer);
    Rearm();
}

void PriceDataDownloader::OnRequestFailed(game::common::EventPtr) {
    Rearm();
}

void PriceDataDownloader::Rearm() {
    // Called from the constructor and the request's listeners, not from the timer's own lambda, so
    // the assignment does not destroy a running callback.
    pollTimer = StepTimer(settings.pollingMs, [this] { SendPriceRequest(); });
}
