#pragma once
// The records of the characters' state-machine definitions ("states_game"). Every name is a
// pointer to a handle in the registry's name set, so names compare by pointer.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <vector>

class LuaManager;
struct StateMachineData;

struct StateParam {
    const PooledString* name;
    int32_t value;
};

struct StateTransition {
    int32_t event;     // -1 for an unconditioned follow-up
    int32_t kind;      // 0 event, 1 timed
    int32_t parameter; // -1 for an unconditioned follow-up
    int32_t windowStart;
    int32_t windowEnd; // 0 after loading; filled by the character code
    int32_t delay;
    int32_t fourthValue;
    uint8_t hasTarget;
    int32_t target; // state index in the same machine, -1 when none or not found
    const PooledString* targetName;
};

struct StateEvent {
    int32_t start;
    int32_t length; // its absolute value is used
    int32_t value;
    const PooledString* name;
};

struct StateEventTrack {
    const PooledString* name;
    std::vector<StateEvent> events;
    int32_t finalValue;

    // The first event that overlaps the window from..to; a window with to < from wraps.
    int FindEventIndex(int32_t from, int32_t to) const;
    const StateEvent* FindEvent(int32_t from, int32_t to) const;
    int32_t GetEventValue(int32_t from, int32_t to, int32_t fallback) const;
    int32_t GetEventStart(int32_t from, int32_t to) const;
    int32_t GetEventLength(int32_t from, int32_t to) const;
};

struct StateTrackGroup {
    std::vector<StateEventTrack> tracks;
    const PooledString* name;
    uint16_t value;
};

struct StateEntry {
    const PooledString* name;
    uint16_t first;
    uint16_t second;
};

struct StateData {
    const PooledString* name;
    std::vector<StateTransition> transitions;
    std::vector<StateParam> parameters;
    std::vector<StateTrackGroup> trackGroups;
    std::vector<StateEntry> entries;
    StateMachineData* machine;

    int32_t GetParamInt(const PooledString& param, int32_t fallback) const;
    // The value as fixed point: low 27 bits the signed mantissa, top 5 bits the signed
    // exponent, value = mantissa / 2^exponent. A stored -1 reads as absent.
    float GetParamFloat(const PooledString& param, float fallback) const;
    // -1 also when the group index is out of range or the group has no tracks.
    int FindTrackEntryIndex(int group, const PooledString& track) const;
    const StateEventTrack* FindTrackEntry(int group, const PooledString& track) const;
};

struct StateMachineData {
    const PooledString* name;
    std::vector<StateData> states;
    LuaManager* scriptHost;

    int FindState(const PooledString& state) const;
    const StateData* GetState(int index) const;
    // The empty handle for an index out of range.
    const PooledString& GetStateName(int index) const;
};
