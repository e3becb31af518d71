/*
 * Holds tracking events in a mutex-guarded queue and the parameter names of each event type in a
 * map. Construction publishes the instance and then loads the map from the configuration file,
 * while events arrive later and stay queued until they are cleared.
 */
#include "online/TrackingManager.h"

#include "engine/core/IntegerText.h"
#include "engine/core/Log.h"
#include "platform/ApplicationPath.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tralo {

TrackingManager* TrackingManager::manager = nullptr;

namespace {

// The configuration is a short text; anything larger is not one.
constexpr size_t MaxEventParametersBytes = 1 << 20;

} // namespace

TrackingManager::TrackingManager(const char* version, int32_t id, trackingServerConfig config)
    : gameVersion(version ? version : ""), gameId(std::to_string(id)), serverConfig(config) {
    manager = this;
    prepareEventParameters();
}

TrackingManager::~TrackingManager() {
    // A newer manager may have taken the pointer over, so it is cleared only when it still names
    // this object.
    if (manager == this) manager = nullptr;
}

void TrackingManager::FreeInstance() {
    delete manager;
    manager = nullptr;
}

void TrackingManager::Update(int32_t stepMs) {
    // Counts down from 3000 and stops at the first value of zero or below.
    if (sendTimer > 0) sendTimer -= stepMs;
}

void TrackingManager::pushEventToMessageQueue(const char* eventText) {
    if (!eventText) return;
    std::lock_guard<std::mutex> hold(queueLock);
    events.emplace_back(eventText);
}

std::vector<std::string> TrackingManager::GetQueuedEvents() const {
    std::lock_guard<std::mutex> hold(queueLock);
    return events;
}

void TrackingManager::ClearQueuedEvents() {
    std::lock_guard<std::mutex> hold(queueLock);
    events.clear();
}

const std::string& TrackingManager::GetEventParameters(int32_t eventType) {
    // The lookup inserts an empty text for an unknown type, so asking also raises
    // GetEventParameterCount.
    return eventParameters[eventType];
}

void TrackingManager::prepareEventParameters() {
    std::string path = MakeApplicationFilePath(EventParametersFile);
    FILE* file = fopen(path.c_str(), "r");
    if (!file) return;
    std::string text;
    char block[4096];
    size_t got = 0;
    while ((got = fread(block, 1, sizeof(block), file)) > 0 &&
           text.size() < MaxEventParametersBytes)
        text.append(block, got);
    fclose(file);
    ParseEventParameters(text);
    LogPrintf("TrackingManager: parameter names of %zu event types from %s", eventParameters.size(),
              path.c_str());
}

void TrackingManager::ParseEventParameters(const std::string& text) {
    size_t start = 0;
    // The last record ends at the text's size, which moves start to size + 1 and ends the loop.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        std::string entry = text.substr(start, bar - start);
        start = bar + 1;
        if (entry.empty()) continue;
        size_t semicolon = entry.find(';');
        std::string key = semicolon == std::string::npos ? entry : entry.substr(0, semicolon);
        // Only the first ';' splits: "3;a;b" stores "a;b" under 3. A record without one serves as
        // both, so "5" stores "5" under 5.
        std::string value = semicolon == std::string::npos ? entry : entry.substr(semicolon + 1);
        const std::optional<int32_t> type = ParseInt32(key.c_str());
        if (!type) {
            LogPrintf("TrackingManager: event type %s is not a number, skipped", key.c_str());
            continue;
        }
        eventParameters[*type] = value;
    }
}

} // namespace tralo
