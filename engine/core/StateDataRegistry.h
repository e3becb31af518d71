#pragma once
// Owns the characters' state-machine definitions read from "states_game", and the set of
// interned names every record points into. A missing or damaged file leaves it empty.
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"
#include "engine/core/StateMachineData.h"

#include <unordered_set>
#include <vector>

class Stream;

class StateDataRegistry : public InstanceHolder<StateDataRegistry> {
public:
    StateDataRegistry();
    ~StateDataRegistry();
    StateDataRegistry(const StateDataRegistry&) = delete;
    StateDataRegistry& operator=(const StateDataRegistry&) = delete;

    // Replaces the contents with the file's machines; false (with a log line, and an empty
    // registry) when the file does not open or is damaged.
    bool LoadFile(const char* fileName);
    bool LoadStream(Stream& stream);
    void Clear();

    // The set's own handle for the name; valid until the set is emptied.
    const PooledString* InternName(const PooledString& name);

    int FindMachineIndex(const PooledString& name) const;
    const StateMachineData* FindMachine(const PooledString& name) const;
    const StateMachineData* GetMachine(int index) const;
    int GetMachineCount() const { return int(machines.size()); }

    // How a script host collects its garbage; the scripting side installs it.
    using ScriptCollector = void (*)(LuaManager* host);
    static void SetScriptCollector(ScriptCollector collector);
    // The level's one script host, which every machine (and those loaded later) shares; null
    // when the level goes.
    void SetScriptHost(LuaManager* host);
    LuaManager* GetScriptHost() const { return scriptHost; }
    // A full garbage collection of the level's host and of each other host a machine holds,
    // each once.
    void CollectScriptGarbage();

private:
    static inline ScriptCollector scriptCollector = nullptr;
    LuaManager* scriptHost = nullptr;
    std::vector<StateMachineData> machines;
    std::unordered_set<PooledString, PooledStringHash> names;
};

// A 16-bit length and that many bytes in a new zero-terminated block (MemAllocRaw) that the
// caller frees with MemFree; null when the stream ends inside the string.
char* ReadAllocatedString(Stream& stream);
