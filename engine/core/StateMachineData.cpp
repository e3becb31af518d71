/*
 * Answers queries on loaded state machines: events by time window, parameters and tracks by name,
 * states by name or index. The searches are linear and give the first match, so list order decides
 * between duplicates. Index functions return -1 for no match, and the pointer and value getters
 * built on them turn that into null, a fallback or -1.
 */
#include "engine/core/StateMachineData.h"

#include <cmath>
#include <cstdlib>

int StateEventTrack::FindEventIndex(int32_t from, int32_t to) const {
    if (events.empty()) return -1;
    // Summed in 64 bits because start plus length can exceed int32.
    auto end = [](const StateEvent& e) { return int64_t(e.start) + std::llabs(e.length); };
    const StateEvent& first = events[0];
    // Start is compared strictly and end inclusively: an event at 10 of length 5 is hit by the
    // window 15..20 but not by 5..10.
    if (first.start < to && end(first) >= from) return 0;
    const int count = int(events.size());
    if (to >= from) {
        for (int i = 0; i < count; ++i)
            if (events[size_t(i)].start < to && end(events[size_t(i)]) >= from) return i;
    } else {
        // A wrapped window covers from onward and everything up to to, so either test is enough:
        // 50..5 hits an event that starts at 3.
        for (int i = 0; i < count; ++i)
            if (end(events[size_t(i)]) >= from || events[size_t(i)].start <= to) return i;
    }
    return -1;
}

const StateEvent* StateEventTrack::FindEvent(int32_t from, int32_t to) const {
    const int i = FindEventIndex(from, to);
    return i < 0 ? nullptr : &events[size_t(i)];
}

int32_t StateEventTrack::GetEventValue(int32_t from, int32_t to, int32_t fallback) const {
    const StateEvent* e = FindEvent(from, to);
    return e ? e->value : fallback;
}

int32_t StateEventTrack::GetEventStart(int32_t from, int32_t to) const {
    const StateEvent* e = FindEvent(from, to);
    return e ? e->start : -1;
}

int32_t StateEventTrack::GetEventLength(int32_t from, int32_t to) const {
    const StateEvent* e = FindEvent(from, to);
    if (!e) return -1;
    // The absolute value of INT32_MIN does not fit in int32, so it is capped.
    return e->length == INT32_MIN ? INT32_MAX : std::abs(e->length);
}

int32_t StateData::GetParamInt(const PooledString& param, int32_t fallback) const {
    for (const StateParam& p : parameters)
        if (*p.name == param) return p.value;
    return fallback;
}

float StateData::GetParamFloat(const PooledString& param, float fallback) const {
    const int32_t stored = GetParamInt(param, -1);
    // Decoded, -1 would be mantissa -1 with exponent -1, that is -2; a real -2 has to be stored as
    // mantissa -2 with exponent 0.
    if (stored == -1) return fallback;
    const uint32_t bits = uint32_t(stored);
    // Sign-extend the 27-bit mantissa and the 5-bit exponent.
    const int32_t mantissa = int32_t(bits << 5) >> 5;
    // The signed shift keeps the exponent's sign: 0x08000003 has mantissa 3 and exponent 1, giving
    // 1.5, while 0xF8000003 has exponent -1, giving 6.
    const int32_t exponent = int32_t(bits) >> 27;
    // ldexp also serves negative exponents, which a plain shift would divide by zero on.
    return std::ldexp(float(mantissa), -exponent);
}

int StateData::FindTrackEntryIndex(int group, const PooledString& track) const {
    // The negative test comes first, as the cast would turn -1 into a huge index.
    if (group < 0 || size_t(group) >= trackGroups.size()) return -1;
    const std::vector<StateEventTrack>& tracks = trackGroups[size_t(group)].tracks;
    for (size_t i = 0; i < tracks.size(); ++i)
        if (*tracks[i].name == track) return int(i);
    return -1;
}

const StateEventTrack* StateData::FindTrackEntry(int group, const PooledString& track) const {
    const int i = FindTrackEntryIndex(group, track);
    return i < 0 ? nullptr : &trackGroups[size_t(group)].tracks[size_t(i)];
}

int StateMachineData::FindState(const PooledString& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (*states[i].name == state) return int(i);
    return -1;
}

const StateData* StateMachineData::GetState(int index) const {
    return index >= 0 && size_t(index) < states.size() ? &states[size_t(index)] : nullptr;
}

const PooledString& StateMachineData::GetStateName(int index) const {
    const StateData* state = GetState(index);
    return state ? *state->name : PooledString::Empty;
}
