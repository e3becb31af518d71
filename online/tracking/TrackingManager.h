#pragma once
// The tracking manager: collects the game's tracking events (JSON texts built by the game),
// stamps them, packs them into numbered messages, mirrors the queues in files of the
// application folder and uploads one message at a time as a package to the event-tracking
// service, deleting messages only once the service has confirmed them. A second queue takes
// priority events, sent before all others. The game creates the one instance at start; its
// operations run on the logic thread (or under its lock).
#include "online/tracking/MessageRoomIndex.h"
#include "online/tracking/TrackingMessage.h"
#include "online/tracking/TrackingServerConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tralo {

class TrackingConnection;
class TrackingQueueRewrite;
struct MainQueueContents;

class TrackingManager {
public:
    static constexpr const char* EventParametersFile = "event_parameters";
    static constexpr const char* MainQueueFile1 = "tracking_data1.dat";
    static constexpr const char* MainQueueFile2 = "tracking_data2.dat";
    static constexpr const char* PrioQueueFile = "prio_tracking_data.dat";

    static constexpr int32_t MaxEventsPerMessage = 99;
    static constexpr int32_t MaxMessageBytes = 5000;
    static constexpr int32_t MessagesLoaded = 100;
    // Above this many messages in memory an idle step rewrites the files.
    static constexpr size_t RewriteAboveMessages = 200;
    static constexpr int32_t FirstSendDelayMs = 3000;
    static constexpr int32_t DefaultSendFrequencyMs = 300000;
    static constexpr int32_t MaxRetries = 2;
    // Step time an exchange may take before it counts as failed.
    static constexpr int32_t ExchangeTimeoutMs = 30000;
    static constexpr size_t DeviceIdChars = 48;
    static constexpr size_t MacAddressChars = 26;
    static constexpr uint32_t BacklogBlockBytes = 102400;

    // The upload cycle's states.
    static constexpr int32_t StateIdle = 0;
    static constexpr int32_t StateAskPackageId = 1;
    static constexpr int32_t StateWaitPackageId = 2;
    static constexpr int32_t StateSendPackage = 3;
    static constexpr int32_t StateWaitPackage = 4;

    // Sets the instance, reads the event parameters and the queue files.
    TrackingManager(const char* gameVersion, int32_t gameId, trackingServerConfig serverConfig);
    // Rewrites the queue files.
    ~TrackingManager();
    TrackingManager(const TrackingManager&) = delete;
    TrackingManager& operator=(const TrackingManager&) = delete;

    // The instance, or null; never creates one.
    static TrackingManager* GetInstance() { return manager; }
    static void FreeInstance();

    // One step of the upload cycle; the result carries no meaning.
    int32_t Update(int32_t elapsedMs);
    // Stamp the event and pack it into a message; both return 1.
    int32_t pushEventToMessageQueue(const char* eventText);
    int32_t pushEventToPrioMessageQueue(const char* eventText);
    // Deletes the main-queue messages numbered 0..n and numbers the unnumbered ones.
    void deleteMessagesOlderThan(int32_t packageNumber);

    // The queue files. LoadEvents returns the offset of the first record not loaded;
    // updateSaveFile rewrites them at once (the upload cycle has the worker thread do it).
    int32_t LoadEvents();
    int32_t updateSaveFile();
    void SaveEvents();
    // Waits until the files that the worker writes are in place and taken in.
    void WaitForFiles();
    bool IsWritingFiles() const { return rewrite != nullptr; }

    void SetServerConfig(trackingServerConfig config) { serverConfig = config; }
    trackingServerConfig GetActiveServerConfig() const { return serverConfig; }
    void SetGameVersion(const char* version) { gameVersion = version ? version : ""; }
    const char* GetGameVersion() const { return gameVersion.c_str(); }
    const char* GetGameId() const { return gameId.c_str(); }
    void SetSendFrequency(int32_t ms);
    int32_t GetSendFrequency() const { return sendFrequency; }

    // The ';'-separated parameter names of a type; a type without a record gets an empty one.
    const std::string& GetEventParameters(int32_t eventType);
    size_t GetEventParameterCount() const { return eventParameters.size(); }
    // Reads "event_parameters" of the application folder; a missing file changes nothing.
    void prepareEventParameters();
    // Parses the file's text: records separated by '|', each "type;names"; later records of a
    // type replace earlier ones.
    void ParseEventParameters(const std::string& text);

    // The completion of every exchange; works on the instance.
    static void callbackFinishSendEvents(const char* reply, bool success, void* userData);
    void requestPKGId();
    void SendPackage();

    // Views for tests: every queued event (main queue, then priority), oldest first, and
    // emptying both queues in memory.
    std::vector<std::string> GetQueuedEvents() const;
    void ClearQueuedEvents();
    const std::vector<std::unique_ptr<Message>>& GetMessages() const { return messageQueue; }
    const std::vector<std::unique_ptr<Message>>& GetPrioMessages() const {
        return prioMessageQueue;
    }
    int32_t GetReadOffset() const { return readOffset; }
    int32_t GetActiveFile() const { return activeFile; }
    int32_t GetSendTimer() const { return sendTimer; }
    const char* GetDeviceId() const { return deviceId.c_str(); }
    const char* GetMacAddressText() const { return macAddress.c_str(); }
    TrackingConnection* GetConnection() const { return connection.get(); }

    static int32_t state;
    static int32_t retries;
    static int32_t lastMessageSent;
    static int32_t lastRecordedMessageId;

private:
    static TrackingManager* manager;

    struct PushedEvent {
        bool priority;
        std::string text;
    };

    void PushEvent(std::vector<std::unique_ptr<Message>>& queue, const char* eventText,
                   bool priority);
    // Packs a stamped event into the queue.
    void PackEvent(std::vector<std::unique_ptr<Message>>& queue, std::string text, bool priority);
    void OnPackageIdReply(const char* reply, bool success);
    void OnPackageReply(bool success);
    void CountFailure();
    void EndCycle();
    // Takes a loaded main queue file's counters and messages; returns its read offset.
    int32_t Adopt(MainQueueContents& contents);
    std::shared_ptr<TrackingQueueRewrite> MakeRewrite() const;
    // Takes the rewritten files in, then packs the events pushed meanwhile; false when the
    // files could not be written (memory stays as it is).
    bool FinishRewrite(TrackingQueueRewrite& job);
    // Hands a rewrite to the worker; while one runs, another follows it.
    void StartRewrite();
    // Takes a finished rewrite in (waiting for it with wait); false while it still runs.
    bool LandRewrite(bool wait);
    bool HasMessages() const { return !messageQueue.empty() || !prioMessageQueue.empty(); }

    int32_t readOffset = 0;
    int32_t activeFile = 1;
    std::vector<std::unique_ptr<Message>> messageQueue;
    std::vector<std::unique_ptr<Message>> prioMessageQueue;
    // Where each queue's next event goes.
    MessageRoomIndex messageRooms;
    MessageRoomIndex prioMessageRooms;
    std::unique_ptr<TrackingConnection> connection;
    std::map<int32_t, std::string> eventParameters;
    int32_t sendTimer = FirstSendDelayMs;
    std::string gameId;
    int32_t sendFrequency = DefaultSendFrequencyMs;
    std::string gameVersion;
    std::string deviceId;
    std::string macAddress;
    trackingServerConfig serverConfig;
    std::string protoVersion = "1";
    std::string host;
    bool sendingPrio = false;
    // Pushed or deleted since the last load: a run-out timer saves them even offline.
    bool unsaved = false;
    // The number reported before the main-queue package in flight, which the next reply must
    // pass; NoPendingPackage while none is pending.
    static constexpr int64_t NoPendingPackage = INT64_MIN;
    int64_t reportedBeforePackage = NoPendingPackage;
    int32_t exchangeMs = 0;
    bool hostMissingLogged = false;
    // The rewrite the worker runs, the events pushed since it was taken, and whether another
    // one was asked for meanwhile.
    std::shared_ptr<TrackingQueueRewrite> rewrite;
    std::vector<PushedEvent> pushedDuringRewrite;
    bool rewriteAgain = false;
};

} // namespace tralo
