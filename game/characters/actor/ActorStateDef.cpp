/*
 * Turns the data record of one state into the typed fields that the actor code reads. The
 * constructor takes the parameters first, then the frame ranges, then sorts the tracks by name
 * prefix, and derives the flags last. Sorting the tracks also writes delays and windows into the
 * record's own transitions, so a definition has to be built before those are relied on. The track
 * pointers it keeps and the transitions it returns belong to the record, which must therefore
 * outlive the definition and keep its track list unchanged.
 */
#include "game/characters/actor/ActorStateDef.h"

#include "engine/core/NoCaseText.h"
#include "engine/core/Random.h"
#include "engine/core/StateMachineData.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int32_t FieldBits = 10;
constexpr int32_t FieldMask = 1023;
constexpr int32_t DelayEventValue = 1;
constexpr int32_t WindowEventValue = 0;

int32_t EventField(int32_t value, int32_t field) {
    // An event value packs several numbers of ten bits each, lowest first. The value 1055749 is 5
    // + 7 * 1024 + 1 * 1048576, so fields 0, 1 and 2 give 5, 7 and 1.
    return (value >> (FieldBits * field)) & FieldMask;
}

// Sums of the data's start and length values held within 32 bits.
int32_t ClampedSum(int64_t sum) {
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

int32_t EventEnd(const StateEvent& e) {
    // The length counts forwards whatever its sign: start 20 with length -5 ends at 25, where
    // SignedEnd gives 15. Widening to 64 bits first keeps the absolute value of the lowest 32-bit
    // number in range.
    return ClampedSum(int64_t(e.start) + std::llabs(int64_t(e.length)));
}

int32_t SignedEnd(const StateEvent& e) {
    return ClampedSum(int64_t(e.start) + e.length);
}

bool StartsWithNoCase(std::string_view name, std::string_view prefix) {
    // The size is compared first, so a name shorter than the prefix is simply no match.
    return name.size() >= prefix.size() && EqualNoCase(name.substr(0, prefix.size()), prefix);
}

// The text between the first and the second comma; empty without a comma.
PooledString SoundLabel(std::string_view name) {
    const size_t comma = name.find(',');
    if (comma == std::string_view::npos) return PooledString();
    const std::string_view rest = name.substr(comma + 1);
    // Without a second comma the label runs to the end of the name. "SOUND_A,step,2" and
    // "SOUND_A,step" both give "step".
    const std::string_view label = rest.substr(0, rest.find(','));
    return PooledString::FromRange(label.data(), label.data() + label.size());
}

PooledString FirstEventName(const StateEventTrack& track) {
    if (track.events.empty() || !track.events[0].name) return PooledString();
    return *track.events[0].name;
}

std::vector<StateTimedEvent> TimedEvents(const StateEventTrack& track) {
    std::vector<StateTimedEvent> out;
    for (const StateEvent& e : track.events) out.push_back({e.start, EventEnd(e), e.value});
    return out;
}

} // namespace

ActorStateDef::ActorStateDef(StateData* record, int16_t index) : StateObject(record), index(index) {
    // A null record leaves every field at its default, and the getters below cope with the missing
    // data.
    if (!record) return;
    ReadParameters();
    ReadRanges();
    ClassifyTracks(record);
    // The flags are computed from the type, label and action, so this has to come after
    // ReadParameters.
    flags = ActorStateFlags(stateType, stateLabel, action);
}

void ActorStateDef::ReadParameters() {
    auto get = [this](const char* name, int32_t fallback = 0) {
        // Parameters are held in 16 bits, so a larger number keeps only its low half: 70000
        // becomes 4464.
        return int16_t(data->GetParamInt(PooledString(name), fallback));
    };
    stateType = get("StateType");
    stateLabel = get("StateLabel", 1);
    gender = get("gender");
    navigationGround = get("NavigationGround");
    weaponType = get("weaponType");
    customWeapon = get("customWeapon");
    facing = get("Facing");
    // Which parameter holds the subtype depends on the weapon type. The -1 given to type 5 lets
    // FindVariant accept such an alternative for any subtype requested.
    if (weaponType == 0)
        weaponSubtype = get("meleeType");
    else if (weaponType == 5)
        weaponSubtype = -1;
    else
        weaponSubtype = get("firerateType");
    // Each state type keeps its action under a parameter of its own, so action numbers can be
    // compared only between states of the same type, as the collection does when it gathers
    // alternatives.
    switch (stateType) {
    case Navigation:
        action = get("navigationActionList");
        break;
    case Cover:
        action = get("coverActionList");
        coverType = get("coverTypeList");
        break;
    case Drive:
        driveType = get("driveTypeList");
        action = get("driveActionList");
        // The vehicles' movement reads these two; a state without them covers the full speed
        // and turns at any frame.
        speedFactor = data->GetParamFloat(PooledString("speedFactor"), 1.0f);
        turningWindow = get("turningWindow") != 0;
        break;
    case Spawn:
        action = get("spawnTypeList");
        break;
    case Uncontrolled:
        action = get("uncontrolledTypeList");
        break;
    case Stance:
        action = get("stanceType");
        break;
    case Hurt:
        action = get("HurtActionList");
        break;
    default:
        action = 0;
        break;
    }
}

void ActorStateDef::ReadRanges() {
    auto first = [this](const char* name) -> const StateEvent* {
        // Only the first event of a track counts, and a missing or empty track leaves the fields
        // at their defaults.
        const StateEventTrack* track = data->FindTrackEntry(0, PooledString(name));
        return track && !track->events.empty() ? &track->events[0] : nullptr;
    };
    if (const StateEvent* e = first("Range")) {
        rangeStart = int16_t(e->start);
        rangeEnd = int16_t(SignedEnd(*e));
    }
    if (const StateEvent* e = first("Loop")) {
        loopStart = int16_t(e->start);
        loopEnd = int16_t(SignedEnd(*e));
        loops = true;
    }
    // The mask keeps the low 16 bits, and the cast brings back the sign: a length of -3 becomes
    // 65533 and then -3 again.
    if (const StateEvent* e = first("Blend")) blendTime = int16_t(e->length & 0xFFFF);
}

// Sorts the tracks of the first group by the start of their name, ignoring letter case; the first
// prefix that fits decides. Where a field holds a single track or name, a later track of the same
// kind replaces the earlier one, while the event lists collect from all of them.
void ActorStateDef::ClassifyTracks(StateData* record) {
    if (record->trackGroups.empty()) return;
    const std::vector<StateEventTrack>& tracks = record->trackGroups[0].tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const StateEventTrack& track = tracks[i];
        const int32_t trackIndex = int32_t(i);
        // A track without a name is treated as an empty one and fits no prefix.
        const std::string_view name = track.name ? track.name->c_str() : "";
        auto is = [name](std::string_view prefix) { return StartsWithNoCase(name, prefix); };
        if (is("WTRAIL_")) {
            weaponTrailTracks.push_back(&track);
        } else if (is("EMISSION_")) {
            // Surface effects: not a field of the definition, but the timeline plays them.
            for (const StateEvent& e : track.events)
                emissionEvents.push_back({e.name ? *e.name : PooledString(), e.start, EventEnd(e)});
        } else if (is("WANIM_")) {
            weaponAnimTrack = &track;
            weaponAnimEvents = TimedEvents(track);
        } else if (is("CSHAKE_")) {
            cameraShakeTrack = &track;
        } else if (is("HURT_")) {
            hurtTrack = &track;
        } else if (is("TRIGGER_")) {
            ApplyTrigger(record, track);
        } else if (is("Attack")) {
            attackTrack = &track;
            // Every attack track is listed here with its index and final value, while attackTrack
            // keeps only the last.
            attackTracks.push_back({trackIndex, track.finalValue});
        } else if (is("SOUND_")) {
            // The label comes from the track's name and is shared by its events; the number and
            // the switch come from fields 1 and 2 of each value. A value of 1051648 gives 3 and
            // true.
            const PooledString label = SoundLabel(name);
            for (const StateEvent& e : track.events)
                soundEvents.push_back(
                    {label, trackIndex, EventField(e.value, 1), EventField(e.value, 2) != 0});
        } else if (is("RELOAD_")) {
            reloadTrack = &track;
            reloadEvents = TimedEvents(track);
        } else if (is("WACTION_")) {
            weaponActionTrack = &track;
            weaponActionEvents = TimedEvents(track);
        } else if (is("FEMALE_")) {
            femaleAnimation = FirstEventName(track);
        } else if (is("BRUTE_")) {
            bruteAnimation = FirstEventName(track);
        } else if (is("PLAYER_")) {
            playerAnimation = FirstEventName(track);
        } else if (is("DIRANIMR_")) {
            directionalRightAnimation = FirstEventName(track);
        } else if (is("DIRANIML_")) {
            directionalLeftAnimation = FirstEventName(track);
        } else if (is("SHOOTANIM_")) {
            shootAnimation = FirstEventName(track);
        } else if (is("AMBNT_")) {
            // These events end at the signed sum, unlike the emission events, so a negative length
            // puts the end before the start.
            for (const StateEvent& e : track.events)
                ambientAnimations.push_back(
                    {e.name ? *e.name : PooledString(), e.start, SignedEnd(e)});
        }
    }
}

// The number after "TRIGGER_" must be written exactly so: another letter case names no
// transition.
void ActorStateDef::ApplyTrigger(StateData* record, const StateEventTrack& track) {
    const char* name = track.name ? track.name->c_str() : "";
    for (size_t i = 0; i < record->transitions.size(); ++i) {
        // The track's number is the index of the transition it times: "TRIGGER_2" sets transition
        // 2, while "trigger_2" and "TRIGGER_02" set none.
        if (std::strcmp(name, FormatString("TRIGGER_%d", int(i))) != 0) continue;
        StateTransition& t = record->transitions[i];
        // A trigger track without events still has an effect: it sets both ends of the window to
        // -1.
        if (track.events.empty()) {
            t.windowStart = -1;
            t.windowEnd = -1;
        }
        for (const StateEvent& e : track.events) {
            // The event's value selects what it sets, and other values are ignored. A window event
            // with start 10 and length 15 gives 10 to 25; when several events set the same thing,
            // the last one stays.
            if (e.value == DelayEventValue) {
                t.delay = e.start;
            } else if (e.value == WindowEventValue) {
                t.windowStart = e.start;
                t.windowEnd = SignedEnd(e);
            }
        }
        return;
    }
}

const PooledString& ActorStateDef::GetAnimationName(int variant) const {
    // A variant without an animation of its own falls through to the name of the record's first
    // track group, which is also used for any other variant number.
    if (variant == FemaleVariant && !femaleAnimation.IsEmpty()) return femaleAnimation;
    if (variant == BruteVariant && !bruteAnimation.IsEmpty()) return bruteAnimation;
    if (variant == PlayerVariant && !playerAnimation.IsEmpty()) return playerAnimation;
    if (!data || data->trackGroups.empty() || !data->trackGroups[0].name)
        return PooledString::Empty;
    return *data->trackGroups[0].name;
}

const PooledString& ActorStateDef::GetName(int selector) const {
    return GetAnimationName(selector);
}

const std::vector<StateTransition>& ActorStateDef::GetTransitions() const {
    // The shared empty list lets the method return a reference even when there is no record.
    static const std::vector<StateTransition> none;
    return data ? data->transitions : none;
}

// Chooses evenly among the transitions with neither event nor parameter: the first pass counts
// them, the second walks to the one drawn. It returns the target state, not the transition's
// index, or -1 when none qualifies.
int32_t ActorStateDef::PickRandomTransition() const {
    const std::vector<StateTransition>& all = GetTransitions();
    int32_t count = 0;
    for (const StateTransition& t : all) count += t.event == -1 && t.parameter == -1;
    if (count == 0) return -1;
    int32_t pick = RandomInt(0, count);
    for (const StateTransition& t : all) {
        if (t.event != -1 || t.parameter != -1) continue;
        // The draw counts eligible transitions only. If those are 0, 2 and 5 and pick is 1, the
        // first is passed over and the target of transition 2 is returned.
        if (pick-- == 0) return t.target;
    }
    return -1;
}

bool ActorStateDef::HasTimedTransition(int32_t event) const {
    for (const StateTransition& t : GetTransitions())
        if (t.kind == 1 && t.event == event) return true;
    return false;
}
