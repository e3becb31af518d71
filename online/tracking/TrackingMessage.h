#pragma once
// One queued tracking message: up to 99 events (JSON texts joined by ',') that travel to the
// event-tracking service together as one numbered package.
#include <cstdint>
#include <string>

namespace tralo {

struct Message {
    static constexpr int32_t Unnumbered = -1;
    static constexpr int32_t PriorityId = 0;
    // The highest id a queue file or the service may name. Ids are handed out one message at a
    // time from the last recorded one, so a start at or below it cannot overflow.
    static constexpr int32_t MaxId = INT32_MAX / 2;

    int32_t id = Unnumbered;
    // Put into a package for sending: the message takes no more events.
    bool sent = false;
    int32_t eventCount = 0;
    int32_t length = 0;
    // Read from a queue file, not created by a push since the last load.
    bool fromFile = false;
    std::string text;
};

} // namespace tralo
