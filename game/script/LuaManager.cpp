/*
 * Runs level scripts as Lua coroutines in a fixed set of slots that share one Lua state.
 * StartThread claims a slot, notes the current `this` and `other` in it and resumes the coroutine
 * at once; the number a script yields is its wait in milliseconds, which UpdateThreads counts down
 * before the next resume. The two globals are shared by all threads, so they are set again from
 * the slot before a waiting thread goes on. DropThreadsOf and StopAllThreads only mark a thread
 * that is in the middle of a resume, and Resume releases it on return.
 */
#include "game/script/LuaManager.h"

#include "engine/core/Log.h"
#include "game/script/LuaSandbox.h"
#include "game/script/ScriptSkipping.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* ThisName = "this";
constexpr const char* OtherName = "other";

// Lua calls this for an error raised outside a protected call and ends the process when it
// returns, so the message has to be logged here.
int OnPanic(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    LogErrorPrintf("LuaManager: unprotected script error: %s", message ? message : "(no message)");
    lua_pop(state, 1);
    return 0;
}

// The error value of a failed load or call, popped; not every error is a string.
void LogScriptFailure(lua_State* state, const char* chunkName, const char* stage) {
    const char* message = lua_tostring(state, -1);
    LogErrorPrintf("LuaManager: script \"%s\" failed to %s: %s", chunkName, stage,
                   message ? message : "(error is not a string)");
    lua_pop(state, 1);
}

void PushArgs(lua_State* state, int count, const ScriptArg* args) {
    for (int i = 0; i < count; ++i) {
        if (args[i].kind == ScriptArg::KindFloat)
            lua_pushnumber(state, args[i].floatValue);
        else
            lua_pushinteger(state, args[i].intValue);
    }
}

// Restores the stack height of the state at the end of a host operation.
class StackGuard {
public:
    explicit StackGuard(lua_State* state) : state(state), top(lua_gettop(state)) {}
    ~StackGuard() { lua_settop(state, top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* state;
    int top;
};

} // namespace

LuaManager::LuaManager() : LuaManager(GetDefaultScriptLimits()) {}

LuaManager::LuaManager(const ScriptLimits& limits) : bounds(limits) {
    state = lua_newstate(ScriptBounds::Allocate, &bounds);
    if (!state) {
        LogErrorPrintf("LuaManager: out of memory creating the script state");
        return;
    }
    lua_atpanic(state, OnPanic);
    bounds.SetHost(this);
    // The names stay interned in the registry: every resume sets both globals.
    lua_pushstring(state, ThisName);
    thisNameRef = luaL_ref(state, LUA_REGISTRYINDEX);
    lua_pushstring(state, OtherName);
    otherNameRef = luaL_ref(state, LUA_REGISTRYINDEX);
    OpenSandboxLibraries(state);
    ScriptBounds::GuardErrorHandlers(state);
    ScriptBounds::Arm(state);
}

LuaManager::~LuaManager() {
    if (!state) return;
    for (size_t i = SlotCount; i-- > 0;)
        if (slots[i].active) Release(slots[i]);
    lua_close(state);
}

LuaManager* LuaManager::Of(lua_State* thread) {
    const ScriptBounds* owner = ScriptBounds::Of(thread);
    return owner ? owner->GetHost() : nullptr;
}

void LuaManager::RegisterFunction(const char* name, Function function) {
    if (!state) return;
    HostAllocations host(bounds);
    lua_pushstring(state, name);
    lua_pushcclosure(state, function, 0);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

// Gives 0 or a Lua error code. With run false the compiled function is left on top of the state's
// stack for the caller.
int LuaManager::LoadChunk(std::string_view text, const char* chunkName, bool run) {
    if (!state) return LUA_ERRRUN;
    const char* name = chunkName ? chunkName : "";
    // luaL_loadbuffer takes bytecode as well as text, and Lua does not fully check bytecode, so a
    // damaged chunk could crash the interpreter.
    if (IsPrecompiledChunk(text.data(), text.size())) {
        LogErrorPrintf("LuaManager: script \"%s\" is precompiled, not script text", name);
        return LUA_ERRSYNTAX;
    }
    const int top = lua_gettop(state);
    const int loaded = luaL_loadbuffer(state, text.data(), text.size(), name);
    if (loaded != 0) {
        LogScriptFailure(state, name, "compile");
        return loaded;
    }
    if (!run) return 0;
    if (bounds.BudgetSpent()) {
        LogErrorPrintf("LuaManager: script \"%s\" is not run: the step's script budget is spent",
                       name);
        lua_settop(state, top);
        return LUA_ERRRUN;
    }
    int called = 0;
    {
        // The inner block ends the ScriptRun before CollectAfterRefusal, which collects only
        // outside a script.
        ScriptRun scriptRun(bounds);
        called = lua_pcall(state, 0, 0, 0);
    }
    if (called != 0) LogScriptFailure(state, name, "run");
    lua_settop(state, top);
    CollectAfterRefusal();
    return called;
}

int LuaManager::RunString(std::string_view text) {
    return LoadChunk(text, "=string", true) == 0 ? 0 : 1;
}

// Takes whatever the global holds, function or not; nil gives NilRef. Otherwise each call makes a
// new reference, so one function looked up twice has two numbers, and StartThread, which compares
// numbers, takes them for different functions.
int32_t LuaManager::GetFunctionRef(const char* name) {
    if (!state) return NilRef;
    HostAllocations host(bounds);
    StackGuard guard(state);
    lua_pushstring(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
    return luaL_ref(state, LUA_REGISTRYINDEX);
}

int32_t LuaManager::TakeNamedRef(const char* name) {
    const int32_t ref = GetFunctionRef(name);
    auto [entry, added] = namedRefs.try_emplace(name, ref);
    if (!added) {
        const int32_t previous = entry->second;
        // The number of a running function must stay taken: luaL_ref hands freed numbers out
        // again, and a new function given this one would be answered AlreadyRunning until the old
        // thread ended.
        if (previous != NilRef && previous != ref && !IsFunctionRunning(previous))
            luaL_unref(state, LUA_REGISTRYINDEX, previous);
        entry->second = ref;
    }
    return ref;
}

void LuaManager::SetEntityGlobal(int32_t nameRef, Entity* entity) {
    if (entity) handedEntities.insert(entity);
    SetHandedEntityGlobal(nameRef, entity);
}

void LuaManager::SetHandedEntityGlobal(int32_t nameRef, Entity* entity) {
    HostAllocations host(bounds);
    lua_rawgeti(state, LUA_REGISTRYINDEX, nameRef);
    // A null entity becomes a null light userdata, not nil, so a script's truth test of `other`
    // passes even without an entity.
    lua_pushlightuserdata(state, entity);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

Entity* LuaManager::GetEntityGlobal(int32_t nameRef) const {
    if (!state) return nullptr;
    lua_rawgeti(state, LUA_REGISTRYINDEX, nameRef);
    lua_rawget(state, LUA_GLOBALSINDEX);
    // A script can assign anything to these globals, and an address can outlast its entity, so the
    // value has to be a light userdata and still be in handedEntities before it is given out.
    auto* entity = lua_type(state, -1) == LUA_TLIGHTUSERDATA
                       ? static_cast<Entity*>(lua_touserdata(state, -1))
                       : nullptr;
    lua_pop(state, 1);
    return IsLiveEntity(entity) ? entity : nullptr;
}

bool LuaManager::IsLiveEntity(const Entity* entity) const {
    return entity && handedEntities.count(entity) != 0;
}

void LuaManager::SetThis(Entity* entity) {
    if (state) SetEntityGlobal(thisNameRef, entity);
}

void LuaManager::SetOther(Entity* entity) {
    if (state) SetEntityGlobal(otherNameRef, entity);
}

template <class Push>
void LuaManager::SetRawGlobal(const char* name, Push push) {
    if (!state) return;
    HostAllocations host(bounds);
    lua_pushstring(state, name);
    push();
    lua_rawset(state, LUA_GLOBALSINDEX);
}

void LuaManager::SetGlobalString(const char* name, const char* value) {
    SetRawGlobal(name, [&] { lua_pushstring(state, value); });
}

void LuaManager::SetGlobalBool(const char* name, bool value) {
    SetRawGlobal(name, [&] { lua_pushboolean(state, value); });
}

void LuaManager::SetGlobalInt(const char* name, int32_t value) {
    SetRawGlobal(name, [&] { lua_pushinteger(state, value); });
}

void LuaManager::SetGlobalNumber(const char* name, double value) {
    SetRawGlobal(name, [&] { lua_pushnumber(state, value); });
}

int LuaManager::StartThread(int32_t functionRef, int argCount, const ScriptArg* args) {
    if (!state) return NoFreeSlot;
    ThreadSlot* chosen = nullptr;
    for (ThreadSlot& slot : slots) {
        if (slot.active && slot.functionRef == functionRef) return AlreadyRunning;
        if (!slot.active && !chosen) chosen = &slot;
    }
    if (!chosen) return NoFreeSlot;

    HostAllocations host(bounds);
    StackGuard guard(state);
    ThreadSlot& slot = *chosen;
    slot.owner = this;
    slot.thisEntity = GetEntityGlobal(thisNameRef);
    slot.otherEntity = GetEntityGlobal(otherNameRef);
    slot.state = state;
    slot.thread = lua_newthread(state);
    slot.threadRef = luaL_ref(state, LUA_REGISTRYINDEX);
    slot.functionRef = functionRef;
    lua_rawgeti(slot.thread, LUA_REGISTRYINDEX, functionRef);
    if (lua_isnil(slot.thread, -1)) {
        // A reference to nil starts nothing and keeps no slot; the answer is still "started".
        luaL_unref(state, LUA_REGISTRYINDEX, slot.threadRef);
        slot.thread = nullptr;
        slot.threadRef = LUA_NOREF;
        return Started;
    }
    if (argCount > 0 && args) PushArgs(slot.thread, argCount, args);
    // Active before the resume, which runs script code inside this call: a script that starts its
    // own function again is then answered AlreadyRunning, and one that starts another gets a
    // different slot.
    slot.active = true;
    slot.dropPending = false;
    slot.waitMs = 0;
    slot.fastForwardMs = 0;
    slot.startArgs = args ? argCount : 0;
    // With the step's budget spent the thread starts in the next step.
    if (!bounds.BudgetSpent()) Resume(slot);
    return Started;
}

void LuaManager::Resume(ThreadSlot& slot) {
    const int argCount = slot.startArgs;
    slot.startArgs = 0;
    slot.resuming = true;
    int status = 0;
    {
        ScriptRun scriptRun(bounds);
        status = lua_resume(slot.thread, argCount);
    }
    slot.resuming = false;
    CollectAfterRefusal();
    if (status == LUA_YIELD && !slot.dropPending) {
        // The first yielded value is the wait; nothing or a table reads as 0, which makes the
        // thread due at the next UpdateThreads.
        slot.waitMs = int32_t(lua_tointeger(slot.thread, 1));
        lua_settop(slot.thread, 0);
        return;
    }
    if (status != 0 && status != LUA_YIELD) {
        const char* message = lua_tostring(slot.thread, -1);
        LogPrintf("LuaManager: a script thread ended on an error: %s",
                  message ? message : "(error is not a string)");
    }
    Release(slot);
}

// Unreferencing the coroutine leaves it to the garbage collector; the rest of the script does not
// run. The function reference is kept, as its taker may start it again, and so is fastForwardMs,
// which FastForwardThreads reads after the thread has ended.
void LuaManager::Release(ThreadSlot& slot) {
    if (slot.threadRef != LUA_NOREF && slot.threadRef != LUA_REFNIL)
        luaL_unref(state, LUA_REGISTRYINDEX, slot.threadRef);
    slot.active = false;
    slot.dropPending = false;
    slot.thread = nullptr;
    slot.threadRef = LUA_NOREF;
    slot.waitMs = 0;
    slot.startArgs = 0;
    slot.thisEntity = nullptr;
    slot.otherEntity = nullptr;
}

bool LuaManager::IsFunctionRunning(int32_t functionRef) const {
    for (const ThreadSlot& slot : slots)
        if (slot.active && slot.functionRef == functionRef) return true;
    return false;
}

void LuaManager::AdvanceSlot(ThreadSlot& slot) {
    if (!slot.active || slot.resuming) return;
    // With a step of 16 a wait of 50 goes 34, 18, 2, -14, so the thread resumes in the fourth
    // step. The overshoot is not carried over: the next yield sets a new wait.
    if (slot.waitMs > 0) {
        slot.waitMs -= stepMs;
        if (slot.waitMs > 0) return;
    }
    // Due, but the budget is spent: the thread is resumed in the next step.
    if (bounds.BudgetSpent()) {
        slot.waitMs = 0;
        return;
    }
    SetHandedEntityGlobal(thisNameRef, slot.thisEntity);
    SetHandedEntityGlobal(otherNameRef, slot.otherEntity);
    Resume(slot);
}

void LuaManager::BeginStep() {
    bounds.BeginStep();
}

void LuaManager::UpdateThreads() {
    if (!state || !AnyThreadActive()) return;
    HostAllocations host(bounds);
    ScriptBatch batch(bounds);
    StackGuard guard(state);
    // Slots go in order, so a thread that a script starts in a later slot is counted down in this
    // same pass, while one in an earlier slot waits for the next.
    for (ThreadSlot& slot : slots) AdvanceSlot(slot);
}

void LuaManager::FlushThreadsOf(const Entity* entity) {
    if (!state || !entity) return;
    HostAllocations host(bounds);
    ScriptCeiling ceiling(bounds);
    StackGuard guard(state);
    for (uint32_t pass = 0; pass < MaxFlushPasses; ++pass) {
        if (bounds.BudgetSpent()) {
            LogPrintf("LuaManager::FlushThreadsOf: the flush's script budget is spent after %u "
                      "passes",
                      pass);
            return;
        }
        bool found = false;
        for (ThreadSlot& slot : slots) {
            // A resuming thread is passed over and does not count as found, so a script may flush
            // its own entity without being entered twice or keeping the passes going.
            if (!slot.active || slot.resuming || slot.thisEntity != entity) continue;
            found = true;
            // Each pass resumes the thread at once: a script that waits a minute in all still
            // ends within the call, while one that never ends stops the passes at their bound.
            slot.waitMs = 0;
            AdvanceSlot(slot);
        }
        if (!found) return;
    }
    LogPrintf("LuaManager::FlushThreadsOf: the entity's threads still run after %u passes",
              MaxFlushPasses);
}

void LuaManager::DropThreadsOf(const Entity* entity) {
    if (!state || !entity) return;
    // Once out of the set the entity is no longer given back by GetEntityGlobal, though the Lua
    // globals may still hold its address.
    handedEntities.erase(entity);
    for (ThreadSlot& slot : slots) {
        if (!slot.active || (slot.thisEntity != entity && slot.otherEntity != entity)) continue;
        if (slot.resuming) {
            // Lua is still executing this coroutine, as when a script removes its own entity;
            // Resume releases it even if it yields.
            slot.dropPending = true;
            slot.thisEntity = nullptr;
            slot.otherEntity = nullptr;
        } else {
            Release(slot);
        }
    }
}

void LuaManager::StopAllThreads() {
    if (!state) return;
    ScriptSkippingScope skipping;
    for (ThreadSlot& slot : slots) {
        if (!slot.active) continue;
        slot.waitMs = 0;
        if (slot.resuming)
            slot.dropPending = true;
        else
            Release(slot);
    }
}

// Runs the waiting threads to their end now and gives the longest sum of waits skipped. A thread
// with 100 ms left that then yields 200 and 300 adds up to 600; beside one of 250 the answer is
// 600.
int32_t LuaManager::FastForwardThreads() {
    if (!state) return 0;
    ScriptSkippingScope skipping;
    HostAllocations host(bounds);
    ScriptCeiling ceiling(bounds);
    StackGuard guard(state);
    int32_t longest = 0;
    for (ThreadSlot& slot : slots) {
        slot.fastForwardMs = 0;
        if (!slot.active || slot.resuming) continue;
        // Past the ceiling the threads left are ended unrun, as one past its resumes is.
        if (bounds.BudgetSpent()) {
            Release(slot);
            continue;
        }
        slot.fastForwardMs = slot.waitMs;
        slot.waitMs = 0;
        SetHandedEntityGlobal(thisNameRef, slot.thisEntity);
        SetHandedEntityGlobal(otherNameRef, slot.otherEntity);
        uint32_t yields = 0;
        while (slot.active) {
            Resume(slot);
            if (!slot.active) break;
            slot.fastForwardMs += slot.waitMs;
            slot.waitMs = 0;
            if (++yields >= MaxFastForwardResumes) {
                // A thread cut off at the bound counts as 0, so an endless script does not stretch
                // the answer.
                slot.fastForwardMs = 0;
                Release(slot);
            }
        }
        if (slot.fastForwardMs > longest) longest = slot.fastForwardMs;
    }
    return longest;
}

bool LuaManager::IsAnyThreadResuming() const {
    for (const ThreadSlot& slot : slots)
        if (slot.resuming) return true;
    return false;
}

bool LuaManager::AnyThreadActive() const {
    for (const ThreadSlot& slot : slots)
        if (slot.active) return true;
    return false;
}

// Runs on the main state, not in a coroutine, so a function that yields fails. The answer 0 also
// stands for a missing function, an error, a spent budget and a result that is not a number.
int32_t LuaManager::CallFunction(const char* name, int argCount, const ScriptArg* args) {
    if (!state || bounds.BudgetSpent()) return 0;
    HostAllocations host(bounds);
    StackGuard guard(state);
    lua_pushstring(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (lua_isnil(state, -1)) return 0;
    if (argCount > 0 && args) PushArgs(state, argCount, args);
    int called = 0;
    {
        ScriptRun scriptRun(bounds);
        called = lua_pcall(state, args ? argCount : 0, 1, 0);
    }
    CollectAfterRefusal();
    if (called != 0) {
        LogScriptFailure(state, name, "run");
        return 0;
    }
    if (lua_type(state, -1) != LUA_TNUMBER) return 0;
    const double value = std::trunc(lua_tonumber(state, -1));
    // Written as a negated range so that NaN, which fails both comparisons, is caught as well;
    // converting such a value to int32_t is undefined.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
    return int32_t(value);
}

// Rounds down to whole steps and adds one: with a step of 16, both 48 and 50 give 64, and 0 gives
// 16. The 64-bit arithmetic keeps the sum from overflowing before the clamp, and a zero step
// counts as 1 to avoid dividing by zero.
int32_t LuaManager::GetWaitTime(int32_t ms) const {
    const int64_t step = stepMs != 0 ? stepMs : 1;
    const int64_t wait = step * (int64_t(ms) / step) + step;
    return int32_t(std::clamp<int64_t>(wait, INT32_MIN, INT32_MAX));
}

void LuaManager::CollectAfterRefusal() {
    // Inside a script the first test fails and the refusal is not taken, so it is left for a later
    // call outside scripts.
    if (!bounds.InScript() && bounds.TakeRefusal()) lua_gc(state, LUA_GCCOLLECT, 0);
}

void LuaManager::CollectGarbage(LuaManager* host) {
    if (host && host->state) lua_gc(host->state, LUA_GCCOLLECT, 0);
}

size_t LuaManager::GetMemoryUse() const {
    if (!state) return 0;
    // Lua gives whole kilobytes and the remaining bytes separately: 3 and 100 make 3172.
    return size_t(lua_gc(state, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(state, LUA_GCCOUNTB, 0));
}
