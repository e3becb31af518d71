// makestates <states.json> <states_game>: builds the characters' state-machine definitions.
//
//   { "machines": [ { "name": "horse", "header": [[1, "version"]], "states": [
//       { "name": "idle",
//         "params": {"speed": 0, "turnRate": {"fixed": 1.5}},
//         "transitions": [{"event": 3, "kind": "event", "parameter": -1, "fourth": 0,
//                          "windowStart": 0, "delay": 0, "target": "walk"}],
//         "groups": [{"name": "triggers", "value": 0, "tracks": [{"name": "TRIGGER_0",
//                     "events": [{"start": 0, "length": 10, "value": 1, "name": "step"}],
//                     "final": 0}]}],
//         "entries": [{"name": "loop", "first": 0, "second": 30}] } ] } ] }
//
// A parameter is a whole number as stored, or {"fixed": x} for the fixed-point form the game
// reads as a real number (x must be m / 2^e exactly, e from 0 to 15). kind is "event", "timed"
// or a number. A target names a state of the same machine; any other name is refused, since
// the game would silently resolve it to no state.
#include "tools/lib/JsonSource.h"
#include "tools/lib/StatesGameWriter.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace {

// The highest value a 16-bit field can hold. It is passed to JsonInt as the upper bound wherever
// the result is cast to uint16_t, so 65536 is refused rather than stored as 0.
constexpr int64_t U16 = 0xFFFF;

// Throws with the JSON path in front of the message, as in "machines[0].states[1].params: an
// object was expected". The noreturn mark lets Parameter end in a call to it without a return
// statement.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Takes a plain number as a stored whole number and an object as a fixed-point one. For the latter
// it tries the exponents upwards and uses the first that makes x whole, so the mantissa is the
// smallest possible: 1.5 is not whole at exponent 0, gives 3 at exponent 1, and is encoded as (3,
// 1).
int32_t Parameter(const Json::Value& value, const std::string& where) {
    if (!value.isObject()) return JsonInt(value, where);
    const double x = JsonNumber(JsonMember(value, "fixed", where), where + ".fixed");
    for (int32_t exponent = 0; exponent <= 15; ++exponent) {
        // Scaling by a power of two only moves the binary exponent, so the whole-number test sees
        // no rounding. A value such as 0.1 has no finite binary form, stays fractional through
        // exponent 15 and ends in Fail.
        const double mantissa = std::ldexp(x, exponent);
        if (mantissa != std::floor(mantissa)) continue;
        // The limit is 67108863 either way. A larger exponent only makes the mantissa larger, so
        // the search stops here, and the cast to int32_t below sees only values that fit.
        if (std::fabs(mantissa) > double((1 << 26) - 1)) break;
        return StatesGameWriter::EncodeFixed(int32_t(mantissa), exponent);
    }
    Fail(where, "not a fixed-point number m / 2^e with a 27-bit m and e from 0 to 15");
}

std::optional<std::string> OptionalName(const Json::Value& object, const char* key,
                                        const std::string& where) {
    // Reading a missing key of a const Json::Value gives a null value, so a key left out and an
    // explicit null both mean no name. An empty string is not null and goes on to JsonText.
    const Json::Value& value = object[key];
    if (value.isNull()) return std::nullopt;
    return JsonText(value, where + "." + key);
}

// Reads one transition and checks its target against the state names of its own machine. The
// numeric fields that are left out get defaults: -1 for event and parameter, 0 for the others.
StatesGameWriter::Transition Transition(const Json::Value& t, const std::string& where,
                                        const std::set<std::string>& states) {
    StatesGameWriter::Transition out;
    out.event = JsonIntOr(t, "event", -1, where);
    const Json::Value& kind = t["kind"];
    if (kind.isString()) {
        if (kind.asString() == "event")
            out.kind = 0;
        else if (kind.asString() == "timed")
            out.kind = 1;
        else
            Fail(where + ".kind", "\"event\", \"timed\" or a number was expected");
    } else {
        // This branch also takes a missing kind, which becomes 0, the same value as "event".
        out.kind = JsonIntOr(t, "kind", 0, where);
    }
    out.parameter = JsonIntOr(t, "parameter", -1, where);
    out.fourthValue = JsonIntOr(t, "fourth", 0, where);
    out.windowStart = JsonIntOr(t, "windowStart", 0, where);
    out.delay = JsonIntOr(t, "delay", 0, where);
    out.target = OptionalName(t, "target", where);
    // Only a target that is given is checked; a transition without one passes and keeps an empty
    // optional.
    if (out.target && !states.count(*out.target))
        Fail(where + ".target", "no state named \"" + *out.target + "\" in this machine");
    return out;
}

// Builds a group with its tracks and their events, in list order. The path grows with each level,
// so a bad event is reported as, for example, "...groups[0].tracks[1].events[2]".
StatesGameWriter::Group Group(const Json::Value& g, const std::string& where) {
    StatesGameWriter::Group out;
    out.name = JsonText(JsonMember(g, "name", where), where + ".name");
    out.value = uint16_t(JsonInt(g.get("value", 0), where + ".value", 0, U16));
    const Json::Value& tracks = JsonList(g, "tracks", where);
    for (Json::ArrayIndex i = 0; i < tracks.size(); ++i) {
        const std::string at = where + ".tracks[" + std::to_string(i) + "]";
        StatesGameWriter::Track track;
        track.name = JsonText(JsonMember(tracks[i], "name", at), at + ".name");
        track.finalValue = JsonIntOr(tracks[i], "final", 0, at);
        const Json::Value& events = JsonList(tracks[i], "events", at);
        for (Json::ArrayIndex k = 0; k < events.size(); ++k) {
            const std::string place = at + ".events[" + std::to_string(k) + "]";
            StatesGameWriter::Event event;
            event.start = JsonIntOr(events[k], "start", 0, place);
            event.length = JsonIntOr(events[k], "length", 0, place);
            event.value = JsonIntOr(events[k], "value", 0, place);
            event.name = OptionalName(events[k], "name", place);
            track.events.push_back(event);
        }
        out.tracks.push_back(std::move(track));
    }
    return out;
}

// Builds one state from its params, transitions, groups and entries. The set of names must already
// hold every state of the machine, because the transitions are checked against it while they are
// read.
StatesGameWriter::State State(const Json::Value& s, const std::string& where,
                              const std::set<std::string>& states) {
    StatesGameWriter::State out;
    out.name = JsonText(JsonMember(s, "name", where), where + ".name");
    const Json::Value& params = s["params"];
    // Null is let through because a state may have no params, and getMemberNames gives an empty
    // list for it. Any other non-object has to be stopped here, since getMemberNames accepts only
    // objects and null.
    if (!params.isNull() && !params.isObject()) Fail(where + ".params", "an object was expected");
    // JsonCpp keeps members sorted by key, so the parameters are added in that order and not in
    // the order of the source text.
    for (const std::string& name : params.getMemberNames())
        out.params.emplace_back(name, Parameter(params[name], where + ".params." + name));
    const Json::Value& transitions = JsonList(s, "transitions", where);
    for (Json::ArrayIndex i = 0; i < transitions.size(); ++i)
        out.transitions.push_back(
            Transition(transitions[i], where + ".transitions[" + std::to_string(i) + "]", states));
    const Json::Value& groups = JsonList(s, "groups", where);
    for (Json::ArrayIndex i = 0; i < groups.size(); ++i)
        out.groups.push_back(Group(groups[i], where + ".groups[" + std::to_string(i) + "]"));
    const Json::Value& entries = JsonList(s, "entries", where);
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        const std::string at = where + ".entries[" + std::to_string(i) + "]";
        StatesGameWriter::Entry entry;
        entry.name = JsonText(JsonMember(entries[i], "name", at), at + ".name");
        // Both numbers of an entry are range-checked before the narrowing cast and default to 0
        // when left out.
        entry.first = uint16_t(JsonInt(entries[i].get("first", 0), at + ".first", 0, U16));
        entry.second = uint16_t(JsonInt(entries[i].get("second", 0), at + ".second", 0, U16));
        out.entries.push_back(entry);
    }
    return out;
}

// Reads all machines into the writer and saves once at the end. An error in any machine throws
// before SaveFile is reached, so no partial result is written from here.
std::string Build(const Json::Value& source, const std::string& output) {
    StatesGameWriter writer;
    const Json::Value& machines = JsonList(source, "machines", "source");
    if (machines.empty()) Fail("machines", "at least one machine was expected");
    size_t stateCount = 0;
    for (Json::ArrayIndex m = 0; m < machines.size(); ++m) {
        const std::string where = "machines[" + std::to_string(m) + "]";
        const Json::Value& machine = machines[m];
        StatesGameWriter::Machine out;
        out.name = JsonText(JsonMember(machine, "name", where), where + ".name");
        const Json::Value& header = JsonList(machine, "header", where);
        for (Json::ArrayIndex i = 0; i < header.size(); ++i) {
            const std::string at = where + ".header[" + std::to_string(i) + "]";
            // The shape is checked before elements 0 and 1 are read. A pair such as [1, "version"]
            // passes; a lone number or a list of three does not.
            if (!header[i].isArray() || header[i].size() != 2)
                Fail(at, "[number, text] was expected");
            out.header.emplace_back(JsonInt(header[i][0], at), JsonText(header[i][1], at));
        }
        const Json::Value& states = JsonList(machine, "states", where);
        // The names are gathered in a pass of their own before any state is built, so a transition
        // can target a state that comes later in the list, as when "idle" leads to "walk".
        // Elements without a text name are skipped here and left for State to read.
        std::set<std::string> names;
        for (const Json::Value& state : states)
            if (state.isObject() && state["name"].isString())
                names.insert(state["name"].asString());
        for (Json::ArrayIndex i = 0; i < states.size(); ++i)
            out.states.push_back(
                State(states[i], where + ".states[" + std::to_string(i) + "]", names));
        // Counted before the move below, which takes the states out of the local machine.
        stateCount += out.states.size();
        writer.machines.push_back(std::move(out));
    }
    if (!writer.SaveFile(output)) throw std::runtime_error("cannot write " + output);
    return std::to_string(writer.machines.size()) + " machines, " + std::to_string(stateCount) +
           " states";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makestates", Build);
}
