#pragma once
// Builds "states_game", the characters' state-machine definitions, from plain records.
#include "tools/lib/StreamWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct StatesGameWriter {
    struct Event {
        int32_t start = 0;
        int32_t length = 0;
        int32_t value = 0;
        std::optional<std::string> name;
    };
    struct Track {
        std::string name;
        std::vector<Event> events;
        int32_t finalValue = 0;
    };
    struct Group {
        std::string name;
        uint16_t value = 0;
        std::vector<Track> tracks;
    };
    struct Transition {
        int32_t event = -1;
        int32_t kind = 0;
        int32_t parameter = -1;
        int32_t fourthValue = 0;
        int32_t windowStart = 0;
        int32_t delay = 0;
        std::optional<std::string> target;
    };
    struct Entry {
        std::string name;
        uint16_t first = 0;
        uint16_t second = 0;
    };
    struct State {
        std::string name;
        std::vector<std::pair<std::string, int32_t>> params;
        std::vector<Transition> transitions;
        std::vector<Group> groups;
        std::vector<Entry> entries;
    };
    struct Machine {
        std::string name;
        std::vector<std::pair<int32_t, std::string>> header; // read and dropped by the engine
        std::vector<State> states;
    };

    std::vector<Machine> machines;

    void Write(StreamWriter& out) const;
    std::vector<uint8_t> Build() const;
    bool SaveFile(const std::string& path) const;

    // The stored form of a fixed-point parameter: mantissa / 2^exponent, a 27-bit signed
    // mantissa and a 5-bit signed exponent.
    static int32_t EncodeFixed(int32_t mantissa, int32_t exponent);
};
