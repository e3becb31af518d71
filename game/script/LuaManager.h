#pragma once
// The Lua 5.1 host of a level's scripts. It runs script text from the level data, keeps
// references to script functions, runs up to SlotCount functions at a time as script threads
// (coroutines resumed once per logic step until they end), hands each thread its own `this` and
// `other` entity, and saves the script globals with the level.
//
// Scripts come with the level data and are not trusted. The state opens the base (with
// coroutines, without dofile, loadfile and newproxy), string, table and math libraries and an os
// table holding only time, clock and date. Precompiled chunks are refused everywhere. The script
// code of one logic step has one budget (ScriptBounds) and the state a memory limit
// (ScriptLimits): a script past either ends with a log line, however it nests pcall, xpcall or
// coroutines, and the host itself touches globals raw, so no metatable runs script code outside
// a protected call.
#include "game/script/ScriptBounds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct lua_State;
class Entity;
class Stream;
class WritableStream;

// A typed argument for StartThread and CallFunction.
struct ScriptArg {
    static constexpr uint8_t KindInt = 0;
    static constexpr uint8_t KindFloat = 1;
    uint8_t kind = KindInt;
    int32_t intValue = 0;
    float floatValue = 0.0f;

    static ScriptArg Int(int32_t value) { return {KindInt, value, 0.0f}; }
    static ScriptArg Float(float value) { return {KindFloat, 0, value}; }
};

// One script thread: a coroutine running one script function.
struct ThreadSlot {
    bool active = false;
    bool resuming = false;    // inside lua_resume
    bool dropPending = false; // its entity went while it ran; released after the resume
    int32_t waitMs = 0;       // still to wait before the next resume
    lua_State* thread = nullptr;
    lua_State* state = nullptr; // the main state, where the thread is anchored
    class LuaManager* owner = nullptr;
    Entity* thisEntity = nullptr;
    Entity* otherEntity = nullptr;
    int32_t functionRef = -1;
    int32_t threadRef = -1;
    int32_t fastForwardMs = 0;
    int32_t startArgs = 0; // arguments on the stack of a thread not resumed yet
};

class LuaManager {
public:
    // A C function that scripts call by name; it follows the Lua C calling convention.
    using Function = int (*)(lua_State*);

    static constexpr size_t SlotCount = 50;
    // StartThread's answers.
    static constexpr int Started = 1;
    static constexpr int AlreadyRunning = 2;
    static constexpr int NoFreeSlot = 3;
    // The reference of nil: GetFunctionRef of a missing global.
    static constexpr int32_t NilRef = -1;
    // Passes of FlushThreadsOf, and yields of one thread in FastForwardThreads, before the host
    // gives up on a thread that never ends.
    static constexpr uint32_t MaxFlushPasses = 1000;
    static constexpr uint32_t MaxFastForwardResumes = 1000;
    static constexpr int32_t DefaultStepMs = 40;

    LuaManager();
    explicit LuaManager(const ScriptLimits& limits);
    // Releases every thread, then closes the state.
    ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    // The host of a state or of one of its threads; null for a state no host made.
    static LuaManager* Of(lua_State* state);

    // Makes the function a global of the state under the name, replacing what was there.
    void RegisterFunction(const char* name, Function function);

    // Compiles and runs script text, keeping no results: 0 ran, 1 did not compile, raised an
    // error, ran out of budget or was precompiled. Failures are logged naming the chunk.
    int RunString(std::string_view text);
    // Compiles the text under the chunk name and, with run, calls it: the load's or the call's
    // Lua error code (0 success). Without run the compiled function stays on the stack.
    int LoadChunk(std::string_view text, const char* chunkName, bool run);
    // RunString under a chunk name, as a truth value.
    bool RunChunk(std::string_view text, const char* chunkName) {
        return LoadChunk(text, chunkName, true) == 0;
    }

    // A registry reference to the global's value (NilRef when it is nil); never released.
    int32_t GetFunctionRef(const char* name);
    // GetFunctionRef that releases the reference the previous call with the name took, unless a
    // thread still runs it: a name taken again and again keeps one reference.
    int32_t TakeNamedRef(const char* name);
    void SetThis(Entity* entity);
    void SetOther(Entity* entity);
    void SetGlobalString(const char* name, const char* value);
    void SetGlobalBool(const char* name, bool value);
    void SetGlobalInt(const char* name, int32_t value);
    void SetGlobalNumber(const char* name, double value);

    // Starts the referenced function as a script thread with this and other as the globals hold
    // them now, and runs it up to its first yield (in the next step when this step's budget is
    // spent): Started (also for a nil reference, which starts nothing), AlreadyRunning or
    // NoFreeSlot.
    int StartThread(int32_t functionRef, int argCount = 0, const ScriptArg* args = nullptr);
    bool IsFunctionRunning(int32_t functionRef) const;
    // A fresh script budget: the World calls it at the start of each logic step.
    void BeginStep();
    // One logic step: every due thread is resumed once, in slot order, until the step's budget
    // is spent; the rest are resumed in the next step.
    void UpdateThreads();
    // Runs the entity's threads, a step per pass, until none is left, MaxFlushPasses passed or
    // the flush's own budget (a step's) is spent.
    void FlushThreadsOf(const Entity* entity);
    // Drops the threads whose this or other is the entity (it is being destroyed), and clears
    // the globals that hold it.
    void DropThreadsOf(const Entity* entity);
    void StopAllThreads();
    // Runs every thread to its end at once, within a budget of its own (a step's); threads past
    // it end unrun. The largest wait it skipped.
    int32_t FastForwardThreads();
    bool IsAnyThreadResuming() const;
    bool AnyThreadActive() const;
    // Calls a global function with the arguments; its numeric result truncated, else 0 (also
    // when the step's budget is spent).
    int32_t CallFunction(const char* name, int argCount = 0, const ScriptArg* args = nullptr);

    // The script globals as a pair list (LuaGlobals.cpp).
    void SaveGlobals(WritableStream& stream);
    // Drops every thread, resets number and boolean globals and reads the saved globals back.
    // False, logged, when the data ends early or holds an unknown type; what came before stays.
    bool LoadGlobals(Stream& stream);

    // A full garbage-collection cycle of the host's state; a null host is ignored.
    static void CollectGarbage(LuaManager* host);
    // Bytes the state holds, garbage included.
    size_t GetMemoryUse() const;

    // The logic step length that waits count down by; the World keeps it current.
    void SetStepMs(int32_t ms) { stepMs = ms; }
    int32_t GetStepMs() const { return stepMs; }
    // The wait that the prelude's Wait reports: the step length times the whole steps in ms,
    // plus one step.
    int32_t GetWaitTime(int32_t ms) const;

    // Whether the entity was handed to scripts as this or other and has not gone since: the
    // entity globals are read through it, so a pointer a script kept past its entity's end
    // resolves to nothing.
    bool IsLiveEntity(const Entity* entity) const;
    // The entity in the global this or other; null when it holds none or one that went.
    Entity* GetThis() const { return GetEntityGlobal(thisNameRef); }
    Entity* GetOther() const { return GetEntityGlobal(otherNameRef); }

    const ThreadSlot& GetSlot(size_t index) const { return slots[index]; }
    ScriptBounds& GetBounds() { return bounds; }
    // The state, for bindings that push and read values; null when it could not be made.
    lua_State* GetState() const { return state; }

private:
    void OpenLibraries();
    // Resumes the slot's thread once and settles the slot on the result.
    void Resume(ThreadSlot& slot);
    void AdvanceSlot(ThreadSlot& slot);
    void Release(ThreadSlot& slot);
    // name = the value push leaves on the stack, without metamethods.
    template <class Push>
    void SetRawGlobal(const char* name, Push push);
    // The global this or other, by the registry reference of its name.
    void SetEntityGlobal(int32_t nameRef, Entity* entity);
    // SetEntityGlobal of an entity handed before (a slot's, which is live or null).
    void SetHandedEntityGlobal(int32_t nameRef, Entity* entity);
    Entity* GetEntityGlobal(int32_t nameRef) const;
    // A full collection after an outermost run in which the allocator refused a block.
    void CollectAfterRefusal();

    lua_State* state = nullptr;
    ScriptBounds bounds;
    std::array<ThreadSlot, SlotCount> slots{};
    std::unordered_set<const Entity*> handedEntities;
    std::unordered_map<std::string, int32_t> namedRefs;
    int32_t stepMs = DefaultStepMs;
    int32_t thisNameRef = NilRef;
    int32_t otherNameRef = NilRef;
};
