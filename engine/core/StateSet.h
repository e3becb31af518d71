#pragma once
// The base of a per-machine collection of state objects: one slot per state of the machine,
// empty until the derived class fills it. The set owns what it holds.
#include "engine/core/PooledString.h"
#include "engine/core/StateObject.h"

#include <memory>
#include <vector>

class LuaManager;
struct StateMachineData;

class StateSet {
public:
    explicit StateSet(const StateMachineData* machine);
    StateSet(const StateSet&) = delete;
    StateSet& operator=(const StateSet&) = delete;
    virtual ~StateSet() = default;

    LuaManager* GetScriptHost() const;
    const PooledString& GetMachineName() const { return machineName; }
    const StateMachineData* GetMachine() const { return machine; }
    int GetStateCount() const { return stateCount; }
    StateObject* GetStateObject(int index) const;

protected:
    PooledString machineName;
    const StateMachineData* machine;
    int stateCount;
    std::vector<std::unique_ptr<StateObject>> states;
};
