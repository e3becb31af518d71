/*
 * Sizes the slots from the machine and gives checked access to them; a null machine makes an empty
 * set without a script host.
 */
#include "engine/core/StateSet.h"

#include "engine/core/StateMachineData.h"

StateSet::StateSet(const StateMachineData* machine)
    : machineName(machine ? *machine->name : PooledString::Empty), machine(machine),
      stateCount(machine ? int(machine->states.size()) : 0), states(size_t(stateCount)) {}

LuaManager* StateSet::GetScriptHost() const {
    return machine ? machine->scriptHost : nullptr;
}

// Null also means a slot not yet filled.
StateObject* StateSet::GetStateObject(int index) const {
    return index >= 0 && index < stateCount ? states[size_t(index)].get() : nullptr;
}
