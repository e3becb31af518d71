#pragma once
// Writes "event_parameters", the tracking manager's parameter names per event type: records
// "type;name;name" separated by '|', in ascending type order.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class EventParametersWriter {
public:
    // Replaces the names of a type. A name may not hold ';' or '|' (std::invalid_argument).
    void Set(int32_t eventType, const std::vector<std::string>& names);
    size_t TypeCount() const { return types.size(); }

    std::string Text() const;
    bool SaveFile(const std::string& path) const;

private:
    std::map<int32_t, std::vector<std::string>> types;
};
