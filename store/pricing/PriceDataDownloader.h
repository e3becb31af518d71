#pragma once
// Polls the pricing service: reads "dynamic_prices_settings.xml" once, sends the configured
// price query through its own request, hands each reply to a new XmlPricingData (which applies
// itself to the pricing database), and asks again one polling period of step time after each
// answer. A request that does not end within StallMs of steps is given up: it ends as failed,
// like any other failure, and the data stay as they were.
#include "engine/core/Event.h"
#include "store/OnlineServiceRequest.h"
#include "store/pricing/SettingsTree.h"
#include "store/pricing/StepTimer.h"

#include <cstdint>
#include <string>

class PriceDataDownloader {
public:
    static constexpr const char* SettingsFileName = "dynamic_prices_settings.xml";
    // The shortest polling period; also the period when the setting is no number.
    static constexpr uint32_t MinimumPollingMs = 60000;
    static constexpr uint32_t StallMs = 60000;

    // The folder the settings file is read from, ending in "/"; empty, the default, is the
    // working directory. For hosts and tests that keep the file elsewhere.
    static void SetSettingsFolder(std::string folder);

    // The first Update sends the first request.
    PriceDataDownloader();
    ~PriceDataDownloader();
    PriceDataDownloader(const PriceDataDownloader&) = delete;
    PriceDataDownloader& operator=(const PriceDataDownloader&) = delete;

    void Update(uint32_t stepMs);

    const OnlineServiceRequest& GetRequest() const { return request; }
    const SettingsTree& GetSettings() const { return settings; }
    uint32_t GetPollingPeriod() const { return pollTimer.GetPeriod(); }

private:
    void SendPriceRequest();
    void OnRequestSucceeded(game::common::EventPtr event);
    void OnRequestFailed(game::common::EventPtr event);
    void OnStalled();
    void Rearm();

    SettingsTree settings;
    OnlineServiceRequest request;
    uint32_t pollingMs = MinimumPollingMs;
    StepTimer pollTimer;
    StepTimer stallTimer;
};
