/*
 * Stamps pushed events, packs them into messages and keeps the queues in memory, along with the
 * setup and teardown of the instance. PushEvent fills in what is fixed at push time, then
 * PackEvent picks the message and fills in the event's number there; the split lets FinishRewrite
 * pack the same stamped text again. The cycle state, retry count and message counters are static:
 * the constructor resets the first two, and LoadEvents sets the counters. Code that removes
 * messages from a queue must also call Forget on that queue's room index.
 */
#include "online/tracking/TrackingManager.h"

#include "engine/core/IntegerText.h"
#include "engine/core/Log.h"
#include "online/tracking/TrackingConnection.h"
#include "online/tracking/TrackingDevice.h"
#include "online/tracking/TrackingHosts.h"
#include "online/tracking/TrackingQueueRewrite.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace tralo {

TrackingManager* TrackingManager::manager = nullptr;
int32_t TrackingManager::state = TrackingManager::StateIdle;
int32_t TrackingManager::retries = 0;
int32_t TrackingManager::lastMessageSent = Message::Unnumbered;
int32_t TrackingManager::lastRecordedMessageId = Message::Unnumbered;

namespace {

// The configuration is a short text; anything larger is not one.
constexpr size_t MaxEventParametersBytes = 1 << 20;
constexpr const char* TokenPlaceholder = "INSERT_TOKEN_HERE";
constexpr const char* TimeStampPlaceholder = "INSERT_TS_HERE";
constexpr const char* EventNumberPlaceholder = "INSERT_EVENT_NR";

// A host text cut to its field, with a line that names the field and never the value.
std::string Bounded(std::string text, size_t limit, const char* field) {
    if (text.size() > limit) {
        LogPrintf("TrackingManager: the %s is longer than %zu characters and was cut", field,
                  limit);
        text.resize(limit);
    }
    return text;
}

void ReplaceFirst(std::string& text, const char* placeholder, const std::string& value) {
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, strlen(placeholder), value);
}

void ReplaceAll(std::string& text, const char* placeholder, const std::string& value) {
    const size_t length = strlen(placeholder);
    // The search resumes behind the inserted value, so a value that contained the placeholder
    // could not make this loop endless.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, length, value);
}

// Splits a message text at the commas that stand between its JSON events.
void SplitEvents(const std::string& text, std::vector<std::string>& out) {
    // For {"a":[1,2]},{"b":"x,y"} the comma in the array is at depth 2 and the one in "x,y" is
    // inside a string, so only the middle comma cuts and two events come out.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(text.substr(start));
}

} // namespace

// The host is looked up once, here, so SetTrackingHost has to run before the manager is built.
TrackingManager::TrackingManager(const char* version, int32_t id, trackingServerConfig config)
    : gameId(std::to_string(id)), gameVersion(version ? version : ""),
      deviceId(Bounded(GetDeviceIdentifier(), DeviceIdChars, "device identifier")),
      macAddress(Bounded(GetMacAddress("en0"), MacAddressChars, "MAC address")),
      serverConfig(config), host(TrackingHost(config)) {
    // Set before the connection exists, because callbackFinishSendEvents ignores its user data and
    // finds the manager through this pointer.
    manager = this;
    state = StateIdle;
    // A new manager starts a new count, as a new process does.
    retries = 0;
    prepareEventParameters();
    readOffset = LoadEvents();
    sendingPrio = false;
    connection = std::make_unique<TrackingConnection>(host);
    connection->setCallback(callbackFinishSendEvents, this);
}

TrackingManager::~TrackingManager() {
    // Waits for the worker's rewrite first.
    updateSaveFile();
    // A manager built later may have taken the pointer over; destroying the older one must not
    // clear it.
    if (manager == this) manager = nullptr;
}

void TrackingManager::FreeInstance() {
    delete manager;
    manager = nullptr;
}

void TrackingManager::SetSendFrequency(int32_t ms) {
    sendFrequency = ms;
    // The running countdown is only ever shortened: with 200000 ms left, a frequency of 60000 cuts
    // it to 60000, while 300000 takes effect from the next round.
    if (ms < sendTimer) sendTimer = ms;
}

int32_t TrackingManager::pushEventToMessageQueue(const char* eventText) {
    PushEvent(messageQueue, eventText, false);
    return 1;
}

int32_t TrackingManager::pushEventToPrioMessageQueue(const char* eventText) {
    PushEvent(prioMessageQueue, eventText, true);
    return 1;
}

void TrackingManager::PushEvent(std::vector<std::unique_ptr<Message>>& queue, const char* eventText,
                                bool priority) {
    if (!eventText) return;
    std::string text = eventText;
    const EventStamp stamp = ReadEventStamp();
    // The event number stays a placeholder here, since it depends on the message that PackEvent
    // chooses.
    ReplaceFirst(text, TokenPlaceholder, stamp.token);
    ReplaceFirst(text, TimeStampPlaceholder, stamp.timeStamp);
    // The files being written lack it: it is packed again into what they load as.
    if (rewrite) pushedDuringRewrite.push_back({priority, text});
    PackEvent(queue, std::move(text), priority);
}

void TrackingManager::PackEvent(std::vector<std::unique_ptr<Message>>& queue, std::string text,
                                bool priority) {
    unsaved = true;
    const size_t length = text.size();
    // The index is picked by the queue's address, so the argument must be one of the two member
    // queues, not a copy.
    MessageRoomIndex& rooms = &queue == &messageQueue ? messageRooms : prioMessageRooms;
    // The length still includes the 15-character number placeholder. The number replacing it has
    // at most 10 digits, so the stored event never outgrows the room that was looked up.
    const size_t first = rooms.FindFirstFit(queue, length);
    if (first < queue.size()) {
        Message* message = queue[first].get();
        // Numbers count from 0 within a message: with three events packed, the new one gets 3 and
        // the count becomes 4.
        ReplaceAll(text, EventNumberPlaceholder, std::to_string(message->eventCount));
        ++message->eventCount;
        message->text += ',';
        message->text += text;
        message->length = int32_t(message->text.size());
        rooms.Update(queue, first);
        return;
    }
    auto message = std::make_unique<Message>();
    ReplaceAll(text, EventNumberPlaceholder, "0");
    message->eventCount = 1;
    message->text = std::move(text);
    message->length = int32_t(message->text.size());
    if (priority) {
        message->id = Message::PriorityId;
    } else if (lastRecordedMessageId != Message::Unnumbered) {
        // With 41 recorded last, the new message becomes 42. While no number is known it stays
        // unnumbered, and deleteMessagesOlderThan numbers it later.
        message->id = ++lastRecordedMessageId;
    }
    queue.push_back(std::move(message));
    rooms.Update(queue, queue.size() - 1);
}

// The caller must first raise lastRecordedMessageId to at least n, as OnPackageIdReply does. With
// n = 7 and 7 recorded, ids 6, 7, -1 leave one message, numbered 8; with only 4 recorded it would
// become 5 and be deleted unsent.
void TrackingManager::deleteMessagesOlderThan(int32_t n) {
    size_t i = 0;
    while (i < messageQueue.size()) {
        Message& message = *messageQueue[i];
        if (message.id >= 0 && message.id <= n) {
            messageQueue.erase(messageQueue.begin() + std::ptrdiff_t(i));
            messageRooms.Forget();
            unsaved = true;
            // Deleting does not reorder the rest, so the walk goes on where it stands.
            continue;
        }
        if (message.id == Message::Unnumbered) {
            message.id = ++lastRecordedMessageId;
            unsaved = true;
            // The same message is tested again under its new id, and then passed over because that
            // id lies above n.
            continue;
        }
        ++i;
    }
}

std::vector<std::string> TrackingManager::GetQueuedEvents() const {
    std::vector<std::string> events;
    for (const auto* queue : {&messageQueue, &prioMessageQueue})
        for (const std::unique_ptr<Message>& message : *queue) SplitEvents(message->text, events);
    return events;
}

void TrackingManager::ClearQueuedEvents() {
    messageQueue.clear();
    prioMessageQueue.clear();
    messageRooms.Forget();
    prioMessageRooms.Forget();
}

const std::string& TrackingManager::GetEventParameters(int32_t eventType) {
    // The lookup inserts an empty entry for an unknown type, which also raises
    // GetEventParameterCount.
    return eventParameters[eventType];
}

void TrackingManager::prepareEventParameters() {
    std::string path = GetConfigFilePath(EventParametersFile);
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

// In "3;a;b|x;c||7" type 3 gets "a;b", since only the first semicolon splits; x is logged and
// skipped, the empty record is ignored, and 7, having no semicolon, gets "7" as its names.
void TrackingManager::ParseEventParameters(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        std::string entry = text.substr(start, bar - start);
        start = bar + 1;
        if (entry.empty()) continue;
        size_t semicolon = entry.find(';');
        std::string key = semicolon == std::string::npos ? entry : entry.substr(0, semicolon);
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
