#pragma once
// The character state definitions of one state machine, with the tables that make the
// run-time choices cheap: the basic states by name, the state of each action id and every
// state's alternatives (the other variants of the same action). One collection per machine is
// made on first use and kept in a process-wide list until the world is reset.
#include "engine/core/StateSet.h"
#include "game/characters/actor/ActorStateDef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ActorStateCollection : public StateSet {
public:
    static constexpr int32_t ActionCount = 98;

    // The machine's collection, built and kept on first use. A null machine gets an empty
    // collection, so that an actor without one refuses every request.
    static ActorStateCollection* GetOrCreate(const StateMachineData* machine);
    static size_t Count() { return collections.size(); }
    // Deletes every collection and empties the list.
    static void DestroyAll() { collections.clear(); }

    // index must lie in 0 .. stateCount - 1.
    ActorStateDef* GetState(int index) const {
        return static_cast<ActorStateDef*>(states[size_t(index)].get());
    }
    // Null when the machine has no state of that name.
    ActorStateDef* FindStateByName(const PooledString& name) const;
    // The state index that suits the character among the state and its alternatives.
    int32_t FindVariant(int32_t state, int32_t gender, int32_t weaponType, int32_t customWeapon,
                        int32_t subtype, int32_t ground, int32_t facing) const;
    // The state or one of its alternatives, each equally likely.
    int32_t PickRandomAlternative(int32_t state) const;
    // The first drive state of that drive type and action; -1 when none.
    int32_t FindDriveState(int32_t driveType, int32_t action) const;
    const std::vector<uint16_t>& GetAlternatives(int32_t state) const {
        return alternatives[size_t(state)];
    }

    std::array<int32_t, ActionCount> actionTable;
    int32_t idleState = -1;
    int32_t fallState = -1;
    int32_t walkState = -1;
    int32_t walkBackState = -1;
    int32_t runState = -1;
    int32_t strafeRightState = -1;
    int32_t strafeLeftState = -1;
    int32_t rollBackState = -1;
    int32_t rollForwardState = -1;
    int32_t rollRightState = -1;
    int32_t rollLeftState = -1;
    int32_t rotateRightState = -1;
    int32_t rotateLeftState = -1;
    int32_t deathState = -1;
    int32_t corpseState = -1;
    int32_t reactionFinishedState = -1;
    // The attack states of firearms (aimed and free) and of riders, found by name like the
    // basic states ("Attack_Aimed", "Attack_Free", "Attack_Riding").
    int32_t aimedAttackState = -1;
    int32_t freeAttackState = -1;
    int32_t ridingAttackState = -1;

private:
    explicit ActorStateCollection(const StateMachineData* machine);
    void Build();
    int32_t FindIndex(const char* name) const;

    std::vector<std::vector<uint16_t>> alternatives;

    static inline std::vector<std::unique_ptr<ActorStateCollection>> collections;
};
