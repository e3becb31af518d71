#pragma once
// The tracking manager: collects the game's tracking events (JSON texts built by the game) for
// the event-tracking service. This form keeps the events it is given in an in-memory queue
// and knows the game version, the game id and each event type's parameter names, read from the
// optional configuration file "event_parameters" in the application folder. The game creates
// the one instance in its start and never destroys it.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tralo {

enum trackingServerConfig : int32_t {
    TRACKING_SERVER_BETA = 0,
    TRACKING_SERVER_PRODUCTION = 1,
};

class TrackingManager {
public:
    static constexpr const char* EventParametersFile = "event_parameters";

    // Sets the instance and reads the event parameters.
    TrackingManager(const char* gameVersion, int32_t gameId, trackingServerConfig serverConfig);
    ~TrackingManager();
    TrackingManager(const TrackingManager&) = delete;
    TrackingManager& operator=(const TrackingManager&) = delete;

    // The instance, or null; never creates one.
    static TrackingManager* GetInstance() { return manager; }
    static void FreeInstance();

    // Advances sending by one logic step.
    void Update(int32_t stepMs);
    // Takes a copy of one event's JSON text into the queue.
    void pushEventToMessageQueue(const char* eventText);

    const char* GetGameVersion() const { return gameVersion.c_str(); }
    const char* GetGameId() const { return gameId.c_str(); }
    trackingServerConfig GetServerConfig() const { return serverConfig; }

    // The ';'-separated parameter names of a type; a type without a record gets an empty one.
    const std::string& GetEventParameters(int32_t eventType);
    size_t GetEventParameterCount() const { return eventParameters.size(); }
    // Reads "event_parameters" of the application folder; a missing file changes nothing.
    void prepareEventParameters();
    // Parses the file's text: records separated by '|', each "type;names"; later records of a
    // type replace earlier ones.
    void ParseEventParameters(const std::string& text);

    // The queued event texts, oldest first.
    std::vector<std::string> GetQueuedEvents() const;
    void ClearQueuedEvents();

private:
    static TrackingManager* manager;

    std::string gameVersion;
    std::string gameId;
    trackingServerConfig serverConfig;
    int32_t sendTimer = 3000;
    std::map<int32_t, std::string> eventParameters;
    mutable std::mutex queueLock;
    std::vector<std::string> events;
};

} // namespace tralo
