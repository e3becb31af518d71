// makeeventparams <event_parameters.json> <event_parameters>: writes the tracking manager's
// parameter names per event type.
//
//   { "events": { "2699": ["play_time", "coins", "cash", "level", "max_health"], ... } }
//
// A tracking event's values take these names in order, so each list is the order in which the
// game's sender passes its values.
#include "tools/lib/EventParametersWriter.h"
#include "tools/lib/JsonSource.h"

#include <cstdint>
#include <stdexcept>

namespace {

std::string Build(const Json::Value& source, const std::string& output) {
    EventParametersWriter writer;
    const Json::Value& events = JsonMember(source, "events", "source");
    if (!events.isObject() || events.empty())
        throw std::runtime_error("events: an object of event types was expected");
    for (const std::string& key : events.getMemberNames()) {
        const std::string where = "events." + key;
        const int32_t type = JsonKeyInt(key, where, 0, INT32_MAX);
        const Json::Value& list = events[key];
        if (!list.isArray()) throw std::runtime_error(where + ": a list of names was expected");
        std::vector<std::string> names;
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            names.push_back(JsonText(list[i], where + "[" + std::to_string(i) + "]"));
        try {
            writer.Set(type, names);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(where + ": " + error.what());
        }
    }
    if (!writer.SaveFile(output)) throw std::runtime_error("cannot write " + output);
    return std::to_string(writer.TypeCount()) + " event types";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makeeventparams", Build);
}
