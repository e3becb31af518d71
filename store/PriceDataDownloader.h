#pragma once
// Polls the pricing service: sends the configured price query through its own request, hands
// each reply to a new PricingData (which applies itself to the pricing database), and asks
// again one polling period after each answer. The settings are process-wide so that the game's
// set-up (and tests) can point the downloader at a server; with no host it never asks.
#include "app/game/Event.h"
#include "store/OnlineServiceRequest.h"
#include "store/StepTimer.h"

#include <cstdint>
#include <string>

class PriceDataDownloader {
public:
    struct Settings {
        // "host" or "host:port"; empty: no requests.
        std::string host;
        std::string path;
        std::string query;
        std::string version;
        uint32_t pollingMs = 0;
    };

    static void SetSettings(const Settings& settings);
    static const Settings& GetSettings();

    // The first Update sends the first request.
    PriceDataDownloader();
    ~PriceDataDownloader();
    PriceDataDownloader(const PriceDataDownloader&) = delete;
    PriceDataDownloader& operator=(const PriceDataDownloader&) = delete;

    void Update(uint32_t stepMs);

    const OnlineServiceRequest& GetRequest() const { return request; }

private:
    void SendPriceRequest();
    void OnRequestSucceeded(game::common::EventPtr event);
    void OnRequestFailed(game::common::EventPtr event);
    void Rearm();

    Settings settings;
    OnlineServiceRequest request;
    StepTimer pollTimer;
};
