#pragma once
// The character state definitions of one state machine. One collection per machine is made on
// demand and kept in a process-wide list until the world is reset.
#include "engine/core/StateSet.h"

#include <memory>
#include <vector>

class ActorStateCollection : public StateSet {
public:
    // A new collection for the machine, kept in the list.
    static ActorStateCollection* Create(const StateMachineData* machine);
    static size_t Count() { return collections.size(); }
    // Deletes every collection and empties the list.
    static void DestroyAll() { collections.clear(); }

private:
    explicit ActorStateCollection(const StateMachineData* machine) : StateSet(machine) {}

    static inline std::vector<std::unique_ptr<ActorStateCollection>> collections;
};
