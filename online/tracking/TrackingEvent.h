#pragma once
// The tracking event every game subsystem sends: a JSON document with the event type, the
// time-stamp and token placeholders that the tracking manager fills in, and a "data" object with
// the game version and the event's values under the names the manager's parameter table gives
// the type. A value of 0 is not written and uses up no name; names are handed out in order and
// start again at the first when the list runs out.
#include <json/value.h>

#include <cstdint>
#include <string>

namespace tralo {
class TrackingManager;
}

class TrackingEventBuilder {
public:
    TrackingEventBuilder(tralo::TrackingManager& manager, int32_t eventType);

    // Each writes the value under the next name; zeros are skipped.
    void AddInt(int32_t value);
    // The same, except that a zero uses up its name, so later values keep theirs.
    void AddIntKeepingName(int32_t value);
    void AddReal(double value);
    // Texts are always written.
    void AddText(const std::string& value);

    // The styled JSON text: keys sorted, one member per line, tab indent, final line break.
    std::string Text() const;
    // Queues the text with the manager.
    void Send() const;

private:
    std::string NextName();

    tralo::TrackingManager& manager;
    int32_t eventType;
    std::string names;
    size_t cursor = 0;
    Json::Value data;
};

// First ';' at or after start, or -1 (also when start lies outside the text).
int32_t FindNextSemicolon(const std::string& text, int32_t start);

// Builds and queues one event with up to five integer values; nothing without a manager.
void SendTrackingEvent(tralo::TrackingManager* manager, int32_t eventType, int32_t p1, int32_t p2,
                       int32_t p3, int32_t p4, int32_t p5);
// SendTrackingEvent on the manager's instance with one value.
void SendSimpleTrackingEvent(int32_t eventType, int32_t value);

// The in-game interface event: one id under the first parameter name of its type (no datum for
// id 0); nothing without a manager.
constexpr int32_t UiTrackingEventType = 2696;
void TrackUiEvent(tralo::TrackingManager* manager, int32_t id);
// TrackUiEvent on the manager's instance.
void TrackUiEvent(int32_t id);
