#include "engine/core/StateDataRegistry.h"

#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamValues.h"

#include <string>

namespace {

// Reads the file's fields and remembers the first failure: a short read or a count that the
// remaining bytes cannot hold. Once failed, every read gives zeros.
class StateFileReader {
public:
    StateFileReader(Stream& stream, StateDataRegistry& registry)
        : stream(stream), registry(registry) {}

    bool Failed() const { return failed; }

    uint8_t U8() {
        uint8_t v = 0;
        if (!failed && stream.ReadU8(v) != 1) Fail("short read");
        return failed ? 0 : v;
    }
    uint16_t U16() {
        uint16_t v = 0;
        if (!failed && stream.ReadU16(v) != 2) Fail("short read");
        return failed ? 0 : v;
    }
    int32_t I32() {
        uint32_t v = 0;
        if (!failed && stream.ReadU32(v) != 4) Fail("short read");
        return failed ? 0 : int32_t(v);
    }
    const PooledString* Name() {
        const uint16_t length = U16();
        if (failed || length == 0) return &PooledString::Empty;
        if (length > Remaining()) {
            Fail("string past the end");
            return &PooledString::Empty;
        }
        scratch.resize(length);
        if (stream.Read(scratch.data(), length) != int32_t(length)) {
            Fail("short read");
            return &PooledString::Empty;
        }
        return registry.InternName(
            PooledString::FromRange(scratch.data(), scratch.data() + length));
    }
    void SkipName() {
        const uint16_t length = U16();
        if (failed || length == 0) return;
        if (length > Remaining())
            Fail("string past the end");
        else
            stream.Skip(length);
    }
    // A count of records of at least minBytes each; 0 and failure when they cannot fit.
    uint16_t Count(uint32_t minBytes) {
        const uint16_t count = U16();
        if (!failed && uint64_t(count) * minBytes > Remaining()) Fail("count past the end");
        return failed ? 0 : count;
    }

private:
    uint32_t Remaining() { return StreamRemaining(stream); }
    void Fail(const char* what) {
        if (!failed)
            LogErrorPrintf("StateDataRegistry: damaged data at byte %u: %s", stream.Tell(), what);
        failed = true;
    }

    Stream& stream;
    StateDataRegistry& registry;
    std::string scratch;
    bool failed = false;
};

// Smallest byte counts of each record: its counts and fixed fields, with empty strings.
constexpr uint32_t MinMachine = 2 + 2 + 2;
constexpr uint32_t MinPair = 4 + 2;
constexpr uint32_t MinState = 2 + 2 + 2 + 2 + 2;
constexpr uint32_t MinParam = 2 + 4;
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
        t.fourthValue = in.I32();
        t.windowStart = in.I32();
        t.delay = in.I32();
        t.windowEnd = 0;
        t.hasTarget = in.U8();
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
        in.I32();
        in.SkipName();
    }
    machine.states.resize(in.Count(MinState));
    for (StateData& state : machine.states) {
        ReadState(in, state, &machine);
        if (in.Failed()) return;
    }
    // Targets resolve within the machine, once all of its states are known.
    for (StateData& state : machine.states)
        for (StateTransition& t : state.transitions) {
            t.target = t.hasTarget ? machine.FindState(*t.targetName) : -1;
            t.targetName = &PooledString::Empty;
        }
}

} // namespace

StateDataRegistry::StateDataRegistry() : names(11) {
    names.max_load_factor(1.0f);
}

StateDataRegistry::~StateDataRegistry() {
    Clear();
}

void StateDataRegistry::Clear() {
    machines.clear();
    names.clear();
}

const PooledString* StateDataRegistry::InternName(const PooledString& name) {
    if (name.IsEmpty()) return &PooledString::Empty;
    return &*names.insert(name).first;
}

bool StateDataRegistry::LoadFile(const char* fileName) {
    Clear();
    FileStream file(PooledString(fileName ? fileName : ""), FileStream::kRead, PooledString::Empty);
    file.Open();
    if (!file.IsOpen()) {
        LogErrorPrintf("StateDataRegistry: cannot open %s", fileName ? fileName : "");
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
    StateFileReader in(stream, *this);
    // Sized once: the states keep pointers back to their machines.
    machines.resize(in.Count(MinMachine));
    for (StateMachineData& machine : machines) {
        ReadMachine(in, machine);
        if (in.Failed()) break;
    }
    if (in.Failed()) {
        Clear();
        return false;
    }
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

void StateDataRegistry::CollectScriptGarbage() {
    // LuaManager::CollectGarbage belongs to the scripting side; no host is ever set here.
}

char* ReadAllocatedString(Stream& stream) {
    uint16_t length = 0;
    if (stream.ReadU16(length) != 2) return nullptr;
    char* text = static_cast<char*>(MemAllocRaw(size_t(length) + 1));
    const int32_t got = length ? stream.Read(text, length) : 0;
    if (got != int32_t(length)) {
        MemFree(text);
        return nullptr;
    }
    text[length] = 0;
    return text;
}
