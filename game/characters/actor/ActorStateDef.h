#pragma once
// One state of a character's state machine as the actor code uses it: its typed meaning, the
// action it performs, the character variants it suits, its animation and frame ranges, its
// behaviour flags and the timeline tracks played while it is current. Built once per state and
// shared by every actor of the machine; nothing changes it afterwards.
#include "engine/core/PooledString.h"
#include "engine/core/StateObject.h"

#include <cstdint>
#include <vector>

struct StateData;
struct StateEventTrack;
struct StateTransition;

// One event of a "SOUND_" track.
struct StateSoundEvent {
    PooledString label;
    int32_t trackIndex;
    int32_t soundParam; // the event value's second 10-bit field
    bool soundFlag;     // the event value's third 10-bit field is not zero
};

// A start/length record of the "RELOAD_", "WACTION_" and "WANIM_" tracks.
struct StateTimedEvent {
    int32_t start;
    int32_t end; // start + |length|
    int32_t kind;
};

// A "EMISSION_" event: the model node the surface effect appears at, over [start, end).
struct StateEmissionEvent {
    PooledString node;
    int32_t start;
    int32_t end;
};

struct StateAttackTrack {
    int32_t trackIndex;
    int32_t finalValue;
};

struct StateAmbientAnimation {
    PooledString name;
    int32_t start;
    int32_t end;
};

class ActorStateDef : public StateObject {
public:
    // Type values of stateType.
    enum Type : int16_t {
        Navigation = 0,
        Cover = 1,
        Drive = 2,
        Spawn = 3,
        Uncontrolled = 4,
        Stance = 5,
        // A state a cinematic leaves the player in: it plays no pose of its own.
        Scripted = 6,
        Hurt = 10,
    };
    // Behaviour flag bits.
    enum Flag : uint32_t {
        Airborne = 0x1,
        Attack = 0x2,
        Reload = 0x4,
        CoverLeaving = 0x8,
        ClassA = 0x10,
        ClassB = 0x20,
        ClassC = 0x40,
        HoldsWeaponA = 0x80,
        HoldsWeaponB = 0x100,
        Hurting = 0x200,
        KeepsAnimationTime = 0x400,
        NotInterruptible = 0x800,
        DeathState = 0x1000,
    };
    // Variants of GetAnimationName.
    static constexpr int FemaleVariant = 2;
    static constexpr int BruteVariant = 3;
    static constexpr int PlayerVariant = 4;

    // Reads the state record; the record's transitions get their windows and delays from its
    // "TRIGGER_n" tracks (the machine is changed in place).
    ActorStateDef(StateData* record, int16_t index);

    // The state's animation: the variant's own name when set, else the first track group's.
    const PooledString& GetAnimationName(int variant) const;
    const PooledString& GetName(int selector) const override;
    // The target of an unconditioned transition chosen at random; -1 when none.
    int32_t PickRandomTransition() const;
    bool HasTimedTransition(int32_t event) const;
    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    const std::vector<StateTransition>& GetTransitions() const;

    std::vector<StateAttackTrack> attackTracks;
    std::vector<StateSoundEvent> soundEvents;
    std::vector<StateAmbientAnimation> ambientAnimations;
    std::vector<const StateEventTrack*> weaponTrailTracks;
    std::vector<StateTimedEvent> reloadEvents;
    std::vector<StateTimedEvent> weaponActionEvents;
    std::vector<StateTimedEvent> weaponAnimEvents;
    std::vector<StateEmissionEvent> emissionEvents;
    PooledString femaleAnimation;
    PooledString bruteAnimation;
    PooledString playerAnimation;
    PooledString directionalRightAnimation;
    PooledString directionalLeftAnimation;
    PooledString shootAnimation;
    const StateEventTrack* hurtTrack = nullptr;
    const StateEventTrack* reloadTrack = nullptr;
    const StateEventTrack* weaponActionTrack = nullptr;
    const StateEventTrack* weaponAnimTrack = nullptr;
    const StateEventTrack* cameraShakeTrack = nullptr;
    int16_t stateType = Navigation;
    int16_t stateLabel = 1;
    int16_t action = 0;
    int16_t index;
    int16_t gender = 0;
    int16_t weaponType = 0;
    int16_t customWeapon = 0;
    int16_t weaponSubtype = 0;
    int16_t coverType = -1;
    int16_t facing = 0;
    int16_t driveType = 0;
    int16_t navigationGround = 0;
    int16_t rangeStart = -1;
    int16_t rangeEnd = -1;
    int16_t loopStart = -1;
    int16_t loopEnd = -1;
    int16_t blendTime = -1;
    uint32_t flags = 0;
    bool loops = false;
    // Read by the vehicles' movement from a drive state's "speedFactor" (fixed point) and
    // "turningWindow": the share of the top speed a step covers, and whether a horse may turn
    // once the animation reaches the state's first frame.
    float speedFactor = 1.0f;
    bool turningWindow = false;
    const StateEventTrack* attackTrack = nullptr;

private:
    void ReadParameters();
    void ReadRanges();
    void ClassifyTracks(StateData* record);
    void ApplyTrigger(StateData* record, const StateEventTrack& track);
};

// The flag bits that the state type and action give.
uint32_t ActorStateFlags(int32_t stateType, int32_t stateLabel, int32_t action);

// Whether a state (null: none) is of the type with that action, or with an action in
// first..last.
inline bool IsStateAction(const ActorStateDef* s, int32_t type, int32_t action) {
    return s && s->stateType == type && s->action == action;
}
inline bool InStateActions(const ActorStateDef* s, int32_t type, int32_t first, int32_t last) {
    return s && s->stateType == type && s->action >= first && s->action <= last;
}
