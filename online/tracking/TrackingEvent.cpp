#include "online/tracking/TrackingEvent.h"

#include "online/tracking/TrackingManager.h"

#include <json/writer.h>

#include <memory>
#include <sstream>

int32_t FindNextSemicolon(const std::string& text, int32_t start) {
    if (start < 0 || static_cast<size_t>(start) >= text.size()) return -1;
    size_t found = text.find(';', static_cast<size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int32_t>(found);
}

TrackingEventBuilder::TrackingEventBuilder(tralo::TrackingManager& manager, int32_t eventType)
    : manager(manager), eventType(eventType), names(manager.GetEventParameters(eventType)),
      data(Json::objectValue) {
    data["ver"] = manager.GetGameVersion();
}

std::string TrackingEventBuilder::NextName() {
    int32_t semicolon = FindNextSemicolon(names, static_cast<int32_t>(cursor));
    if (semicolon < 0) {
        std::string name = cursor < names.size() ? names.substr(cursor) : std::string();
        cursor = 0;
        return name;
    }
    std::string name = names.substr(cursor, static_cast<size_t>(semicolon) - cursor);
    cursor = static_cast<size_t>(semicolon) + 1;
    return name;
}

void TrackingEventBuilder::AddInt(int32_t value) {
    if (value == 0) return;
    data[NextName()] = value;
}

void TrackingEventBuilder::AddIntKeepingName(int32_t value) {
    std::string name = NextName();
    if (value != 0) data[name] = value;
}

void TrackingEventBuilder::AddReal(double value) {
    if (value == 0.0) return;
    data[NextName()] = value;
}

void TrackingEventBuilder::AddText(const std::string& value) {
    data[NextName()] = value;
}

std::string TrackingEventBuilder::Text() const {
    Json::Value root(Json::objectValue);
    root["type"] = eventType;
    root["ts"] = "INSERT_TS_HERE";
    root["token"] = "INSERT_TOKEN_HERE";
    root["data"] = data;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    std::ostringstream out;
    writer->write(root, &out);
    out << '\n';
    return out.str();
}

void TrackingEventBuilder::Send() const {
    manager.pushEventToMessageQueue(Text().c_str());
}

void SendTrackingEvent(tralo::TrackingManager* manager, int32_t eventType, int32_t p1, int32_t p2,
                       int32_t p3, int32_t p4, int32_t p5) {
    if (!manager) return;
    TrackingEventBuilder event(*manager, eventType);
    for (int32_t value : {p1, p2, p3, p4, p5}) event.AddInt(value);
    event.Send();
}

void SendSimpleTrackingEvent(int32_t eventType, int32_t value) {
    SendTrackingEvent(tralo::TrackingManager::GetInstance(), eventType, value, 0, 0, 0, 0);
}

void TrackUiEvent(tralo::TrackingManager* manager, int32_t id) {
    SendTrackingEvent(manager, UiTrackingEventType, id, 0, 0, 0, 0);
}

void TrackUiEvent(int32_t id) {
    TrackUiEvent(tralo::TrackingManager::GetInstance(), id);
}
