#include "game/script/ScriptBounds.h"

#include "engine/core/Log.h"
#include "engine/core/Memory.h"

#include <lua.hpp>

#include <cstdio>
#include <ctime>

namespace {

constexpr uint32_t ReleaseCpuBudgetUs = 5'000;
#ifdef TARNWICK_SANITIZED
constexpr uint32_t SanitizerSlowdown = 10;
#else
constexpr uint32_t SanitizerSlowdown = 1;
#endif

ScriptLimits defaultLimits;

constexpr uint64_t NsPerUs = 1000;
constexpr const char* HandlerSkipped = "error in error handling";

uint64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1'000'000'000u + uint64_t(now.tv_nsec);
}

// The error function of a guarded xpcall: the script's handler (its upvalue), unless the budget
// is spent, when the error value goes on as it is.
int GuardedHandler(lua_State* state) {
    const ScriptBounds* bounds = ScriptBounds::Of(state);
    if (bounds && bounds->BudgetSpent()) return 1;
    if (!lua_isfunction(state, lua_upvalueindex(1))) {
        lua_pushstring(state, HandlerSkipped);
        return 1;
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

// xpcall(f, handler) as the base library's, with the handler behind GuardedHandler.
int GuardedXpcall(lua_State* state) {
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_pushcclosure(state, GuardedHandler, 1);
    lua_insert(state, 1);
    const int status = lua_pcall(state, 0, LUA_MULTRET, 1);
    lua_pushboolean(state, status == 0);
    lua_replace(state, 1);
    return lua_gettop(state);
}

} // namespace

uint32_t DefaultCpuBudgetUs() {
    return ReleaseCpuBudgetUs * SanitizerSlowdown;
}

const ScriptLimits& GetDefaultScriptLimits() {
    return defaultLimits;
}

void SetDefaultScriptLimits(const ScriptLimits& limits) {
    defaultLimits = limits;
}

void* ScriptBounds::Allocate(void* userData, void* block, size_t oldSize, size_t newSize) {
    auto* bounds = static_cast<ScriptBounds*>(userData);
    if (newSize == 0) {
        if (block) {
            MemFree(block);
            bounds->bytes -= oldSize;
        }
        return nullptr;
    }
    // Lua passes an old size of 0 with a null block.
    if (newSize > oldSize && bounds->depth > 0 && !bounds->hostAllocating &&
        bounds->bytes - oldSize + newSize > bounds->limits.memoryLimit) {
        if (!bounds->refused)
            LogErrorPrintf("LuaManager: a script reached the memory limit of %zu bytes",
                           bounds->limits.memoryLimit);
        bounds->refused = true;
        return nullptr;
    } // Lua raises its memory error inside the script's protected run
    void* grown = MemReallocRaw(block, oldSize, newSize);
    if (grown) bounds->bytes = bounds->bytes - oldSize + newSize;
    return grown;
}

ScriptBounds* ScriptBounds::Of(lua_State* state) {
    void* userData = nullptr;
    lua_getallocf(state, &userData);
    return static_cast<ScriptBounds*>(userData);
}

void ScriptBounds::Arm(lua_State* state) {
    lua_sethook(state, CountHook, LUA_MASKCOUNT, HookInterval);
}

void ScriptBounds::GuardErrorHandlers(lua_State* state) {
    lua_pushcfunction(state, GuardedXpcall);
    lua_setfield(state, LUA_GLOBALSINDEX, "xpcall");
}

void ScriptBounds::BeginStep() {
    if (depth > 0) return;
    executed = 0;
    cpuClosedNs = 0;
    spent = false;
}

void ScriptBounds::Enter() {
    if (depth++ == 0) interval = HookInterval;
    StartTiming();
}

void ScriptBounds::Leave() {
    --depth;
    StopTiming();
}

void ScriptBounds::StartTiming() {
    if (timing++ > 0) return;
    runStartNs = ThreadCpuNs();
    lastCheckNs = runStartNs;
}

void ScriptBounds::StopTiming() {
    if (--timing > 0) return;
    cpuClosedNs += ThreadCpuNs() - runStartNs;
}

uint64_t ScriptBounds::GetCpuUsedNs() const {
    return timing > 0 ? cpuClosedNs + (ThreadCpuNs() - runStartNs) : cpuClosedNs;
}

void ScriptBounds::MarkSpent(const char* what) {
    spent = true;
    LogErrorPrintf("LuaManager: the scripts ran past the step's budget of %s and end", what);
}

bool ScriptBounds::Charge(uint64_t instructions) {
    if (spent) return true;
    executed += instructions;
    const uint64_t now = ThreadCpuNs();
    const uint64_t budgetNs = uint64_t(limits.cpuBudgetUs) * NsPerUs;
    AdaptInterval(now - lastCheckNs, budgetNs / SlowIntervalShare);
    lastCheckNs = now;
    char what[48];
    if (executed > limits.instructionBudget) {
        std::snprintf(what, sizeof what, "%u instructions", limits.instructionBudget);
        MarkSpent(what);
    } else if (timing > 0 && cpuClosedNs + (now - runStartNs) > budgetNs) {
        std::snprintf(what, sizeof what, "%u us of CPU time", limits.cpuBudgetUs);
        MarkSpent(what);
    }
    return spent;
}

void ScriptBounds::AdaptInterval(uint64_t elapsedNs, uint64_t targetNs) {
    // Each check reads the thread's CPU clock, a system call that costs as much as hundreds of
    // instructions: checking every instruction for the rest of the run after one slow interval
    // (a table's rehash, a collection step) would spend the budget on the checks themselves.
    if (elapsedNs > targetNs) {
        const uint64_t scaled = uint64_t(interval) * targetNs / elapsedNs;
        interval = scaled > uint64_t(FineHookInterval) ? int(scaled) : FineHookInterval;
    } else if (interval < HookInterval && elapsedNs < targetNs / IntervalGrowthShare) {
        interval = interval * 2 < HookInterval ? interval * 2 : HookInterval;
    }
}

bool ScriptBounds::ChargeWork(uint64_t units) {
    // A charge past the budget spends it: the step's count stops just past the budget, so that
    // one large piece (a collection of the whole state) does not read as work done.
    const uint64_t room = executed <= limits.instructionBudget
                              ? uint64_t(limits.instructionBudget) - executed + 1
                              : 0;
    return !Charge(units < room ? units : room);
}

void ScriptBounds::CountHook(lua_State* state, lua_Debug* /*debug*/) {
    ScriptBounds* bounds = Of(state);
    if (!bounds || bounds->depth == 0) return;
    // A thread armed by an earlier run, or before the fine checks, counts by its own interval.
    const int counted = lua_gethookcount(state);
    if (!bounds->Charge(uint64_t(counted))) {
        if (counted != bounds->interval)
            lua_sethook(state, CountHook, LUA_MASKCOUNT, bounds->interval);
        return;
    }
    // Every further instruction of the run raises the error again.
    lua_sethook(state, CountHook, LUA_MASKCOUNT, 1);
    luaL_error(state, "script budget spent");
}

ScriptCeiling::ScriptCeiling(ScriptBounds& bounds) : bounds(bounds), active(!bounds.InScript()) {
    if (!active) return;
    executed = bounds.executed;
    cpuClosedNs = bounds.cpuClosedNs;
    spent = bounds.spent;
    bounds.BeginStep();
}

ScriptCeiling::~ScriptCeiling() {
    if (!active) return;
    bounds.executed = executed;
    bounds.cpuClosedNs = cpuClosedNs;
    bounds.spent = spent;
}
