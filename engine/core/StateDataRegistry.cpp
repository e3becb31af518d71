/*
 * Loads state-machine definitions from a stream and answers lookups by name or index. LoadFile
 * opens the file and hands it to LoadStream, which walks the records in file order through
 * StateFileReader, whose zeros for failed reads let the record readers go on with few checks.
 * Names are interned into the registry's set as they are read, and transition targets become state
 * indices once their machine is complete. A failure at any point empties the registry. The script
 * host is kept apart from the loaded data: it survives Clear and is set on the machines after each
 * successful load.
 */
#include "engine/core/StateDataRegistry.h"

#include <algorithm>

#include "engine/core/DataReader.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/Stream.h"

#include <cstring>
#include <string>

namespace {

// The fields of the file, each zero once the reader has failed, and names interned into the
// registry's set.
struct StateFileReader {
    DataReader& in;
    StateDataRegistry& registry;

    bool Failed() const { return in.Failed(); }
    // A failed read gives 0, so a count read after a failure makes an empty list and a flag reads
    // as unset.
    uint8_t U8() {
        uint8_t v = 0;
        return in.U8(v) ? v : 0;
    }
    uint16_t U16() {
        uint16_t v = 0;
        return in.U16(v) ? v : 0;
    }
    int32_t I32() {
        int32_t v = 0;
        return in.I32(v) ? v : 0;
    }
    // A failed read and an empty text both give the shared empty handle, so a record's name is not
    // null once it has been read.
    const PooledString* Name() {
        PooledString name;
        if (!in.Text(name) || name.IsEmpty()) return &PooledString::Empty;
        return registry.InternName(name);
    }
    void SkipName() { in.SkipText(); }
    // A count of records of at least minBytes each; 0 and failure when they cannot fit.
    uint16_t Count(uint32_t minBytes) {
        const uint16_t count = U16();
        // Checked before the caller resizes its list: 65535 events would need at least 65535 * 13
        // bytes, so a damaged count fails here instead of causing a large allocation.
        return in.CanHold(count, minBytes, "records") ? count : 0;
    }
};

// Smallest byte counts of each record: its counts and fixed fields, with empty strings.
constexpr uint32_t MinMachine = 2 + 2 + 2;
constexpr uint32_t MinPair = 4 + 2;
constexpr uint32_t MinState = 2 + 2 + 2 + 2 + 2;
constexpr uint32_t MinParam = 2 + 4;
// Six 32-bit fields and the target flag, 25 bytes. The target name is not counted because it
// follows only when the flag is set.
constexpr uint32_t MinTransition = 6 * 4 + 1;
constexpr uint32_t MinGroup = 2 + 2 + 2;
constexpr uint32_t MinTrack = 2 + 2 + 4;
constexpr uint32_t MinEvent = 3 * 4 + 1;
constexpr uint32_t MinEntry = 2 + 2 + 2;

void ReadTrack(StateFileReader& in, StateEventTrack& track) {
    track.name = in.Name();
    track.events.resize(in.Count(MinEvent));
    for (StateEvent& e : track.events) {
        e.start = in.I32();
        e.length = in.I32();
        e.value = in.I32();
        e.name = in.U8() ? in.Name() : &PooledString::Empty;
    }
    track.finalValue = in.I32();
}

void ReadState(StateFileReader& in, StateData& state, StateMachineData* machine) {
    state.machine = machine;
    state.name = in.Name();
    state.parameters.resize(in.Count(MinParam));
    for (StateParam& p : state.parameters) {
        p.name = in.Name();
        p.value = in.I32();
    }
    state.transitions.resize(in.Count(MinTransition));
    for (StateTransition& t : state.transitions) {
        t.event = in.I32();
        t.kind = in.I32();
        t.parameter = in.I32();
        // The reads follow the file's order, which differs from the order of the struct's members;
        // reordering them would mix up the values without any failure.
        t.fourthValue = in.I32();
        t.windowStart = in.I32();
        t.delay = in.I32();
        t.windowEnd = 0;
        t.hasTarget = in.U8();
        // Kept only until ReadMachine has turned it into an index.
        t.targetName = t.hasTarget ? in.Name() : &PooledString::Empty;
        t.target = -1;
    }
    state.trackGroups.resize(in.Count(MinGroup));
    for (StateTrackGroup& g : state.trackGroups) {
        g.name = in.Name();
        g.value = in.U16();
        g.tracks.resize(in.Count(MinTrack));
        for (StateEventTrack& track : g.tracks) ReadTrack(in, track);
    }
    state.entries.resize(in.Count(MinEntry));
    for (StateEntry& e : state.entries) {
        e.name = in.Name();
        e.first = in.U16();
        e.second = in.U16();
    }
}

void ReadMachine(StateFileReader& in, StateMachineData& machine) {
    machine.name = in.Name();
    machine.scriptHost = nullptr;
    const uint16_t pairs = in.Count(MinPair);
    for (uint16_t i = 0; i < pairs && !in.Failed(); ++i) {
        // The pairs are read and dropped, since the reader must pass them to reach the states.
        in.I32();
        in.SkipName();
    }
    machine.states.resize(in.Count(MinState));
    for (StateData& state : machine.states) {
        ReadState(in, state, &machine);
        // States after the failing one still have null names, which FindState would dereference,
        // so the targets must not be resolved.
        if (in.Failed()) return;
    }
    // Targets resolve within the machine, once all of its states are known.
    for (StateData& state : machine.states)
        for (StateTransition& t : state.transitions) {
            // A name that matches no state gives -1 while hasTarget stays set, so callers must
            // test target itself.
            t.target = t.hasTarget ? machine.FindState(*t.targetName) : -1;
            t.targetName = &PooledString::Empty;
        }
}

} // namespace

// A rehash of the set moves no elements, so handles given out earlier stay valid while it grows.
StateDataRegistry::StateDataRegistry() : names(11) {
    names.max_load_factor(1.0f);
}

StateDataRegistry::~StateDataRegistry() {
    Clear();
}

// Records point into the name set, so both are emptied together. Pointers from FindMachine,
// GetMachine and InternName are invalid afterwards.
void StateDataRegistry::Clear() {
    machines.clear();
    names.clear();
}

const PooledString* StateDataRegistry::InternName(const PooledString& name) {
    if (name.IsEmpty()) return &PooledString::Empty;
    // insert adds nothing when an equal name is present and gives the stored one, so equal names
    // share one address.
    return &*names.insert(name).first;
}

bool StateDataRegistry::LoadFile(const char* fileName) {
    Clear();
    FileStream file(PooledString(fileName ? fileName : ""), FileStream::ModeRead,
                    PooledString::Empty);
    file.Open();
    if (!file.IsOpen()) {
        LogErrorPrintf("StateDataRegistry: cannot open %s", fileName ? fileName : "");
        // Open counts a user even when it fails to get the file, so the close is still due.
        file.Close();
        return false;
    }
    const bool loaded = LoadStream(file);
    file.Close();
    if (loaded) LogPrintf("StateDataRegistry: %d machines from %s", GetMachineCount(), fileName);
    return loaded;
}

bool StateDataRegistry::LoadStream(Stream& stream) {
    Clear();
    // The log line of a damaged file starts with the registry's name and says so.
    DataReader reader(stream, "StateDataRegistry: damaged data: the state file");
    StateFileReader in{reader, *this};
    // Sized once: the states keep pointers back to their machines.
    machines.resize(in.Count(MinMachine));
    for (StateMachineData& machine : machines) {
        ReadMachine(in, machine);
        if (in.Failed()) break;
    }
    if (in.Failed()) {
        // Drops the half-read machines, whose names or targets may not be set.
        Clear();
        return false;
    }
    for (StateMachineData& machine : machines) machine.scriptHost = scriptHost;
    return true;
}

int StateDataRegistry::FindMachineIndex(const PooledString& name) const {
    for (size_t i = 0; i < machines.size(); ++i)
        if (*machines[i].name == name) return int(i);
    return -1;
}

const StateMachineData* StateDataRegistry::FindMachine(const PooledString& name) const {
    const int i = FindMachineIndex(name);
    return i < 0 ? nullptr : &machines[size_t(i)];
}

const StateMachineData* StateDataRegistry::GetMachine(int index) const {
    return index >= 0 && size_t(index) < machines.size() ? &machines[size_t(index)] : nullptr;
}

void StateDataRegistry::SetScriptCollector(ScriptCollector collector) {
    scriptCollector = collector;
}

void StateDataRegistry::SetScriptHost(LuaManager* host) {
    scriptHost = host;
    for (StateMachineData& machine : machines) machine.scriptHost = host;
}

void StateDataRegistry::CollectScriptGarbage() {
    // Without an installed collector there is nothing to call.
    if (!scriptCollector) return;
    std::vector<LuaManager*> collected;
    auto collect = [&](LuaManager* host) {
        // Machines usually share the registry's host: with three machines on that host the
        // collector runs once, not four times.
        if (!host || std::find(collected.begin(), collected.end(), host) != collected.end()) return;
        collected.push_back(host);
        scriptCollector(host);
    };
    collect(scriptHost);
    for (const StateMachineData& machine : machines) collect(machine.scriptHost);
}

char* ReadAllocatedString(Stream& stream) {
    DataReader in(stream, "an allocated text");
    std::string text;
    // Reading into a string first means that a short read returns before a raw block exists, so
    // nothing has to be freed. An empty text still gives a one-byte block, not null.
    if (!in.Text(text)) return nullptr;
    char* copy = static_cast<char*>(MemAllocRaw(text.size() + 1));
    memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}
