#pragma once
// The bounds of the script code a host runs. Every logic step has one budget for all the script
// code it runs together (thread resumes, chunks, calls, error handlers, metamethods): Lua
// instructions, and time on the game thread's own CPU clock, which also counts what C code does
// for a script (a pattern match, a copy of varargs). A flush or a fast-forward that the game
// starts outside a run has a ceiling of its own of the same size. The state has a limit on its
// bytes: the allocator refuses growth past it only while script code runs and the host is not
// allocating for itself, so the host's own calls never meet an allocation failure outside a
// protected call (which would end the process).
//
// The count hook charges every thread of the state (coroutines inherit it) to the one budget;
// once it is spent the hook fires again at the next instruction of whatever runs, so neither
// pcall nor coroutine.resume inside the script can swallow the error, and the run ends. An
// xpcall handler does not run once the budget is spent: Lua runs a handler with hooks off when
// the error comes from the hook.
#include <cstddef>
#include <cstdint>

struct lua_Debug;
struct lua_State;

// A step's CPU time for scripts: 5 ms of a release build's work (builds with sanitizers run
// script code several times slower and get as much more).
uint32_t DefaultCpuBudgetUs();

struct ScriptLimits {
    // Lua instructions of one logic step, all runs together.
    uint32_t instructionBudget = 1'000'000;
    // CPU time of one logic step's runs, in microseconds.
    uint32_t cpuBudgetUs = DefaultCpuBudgetUs();
    // Bytes of the whole state.
    size_t memoryLimit = size_t(64) << 20;
    // Longest pattern the string library's matchers take (the matcher bounds its own depth too).
    uint32_t maxPatternLength = 256;
};

// The limits new hosts take; a process-wide setting.
const ScriptLimits& GetDefaultScriptLimits();
void SetDefaultScriptLimits(const ScriptLimits& limits);

class ScriptBounds {
public:
    // Instructions between two calls of the count hook. An interval that cost much CPU time
    // (instructions that copy many values) shrinks the next ones in proportion, down to a check
    // at every instruction, so that one such interval cannot overrun the budget; intervals far
    // quicker than that grow back, so that the checks' own cost stays small.
    static constexpr int HookInterval = 1000;
    static constexpr int FineHookInterval = 1;
    // The CPU time an interval should take: this share of the CPU budget.
    static constexpr uint32_t SlowIntervalShare = 16;
    // An interval quicker than this share of that time doubles the next one.
    static constexpr uint64_t IntervalGrowthShare = 4;

    explicit ScriptBounds(const ScriptLimits& limits) : limits(limits) {}

    // The state's allocation function; its user data is the bounds.
    static void* Allocate(void* userData, void* block, size_t oldSize, size_t newSize);
    // The bounds of a state made with Allocate.
    static ScriptBounds* Of(lua_State* state);
    // Installs the count hook on the state; threads made from it inherit the hook.
    static void Arm(lua_State* state);
    // Replaces xpcall with one whose handler is skipped once the budget is spent.
    static void GuardErrorHandlers(lua_State* state);

    // A fresh budget: the start of a logic step.
    void BeginStep();
    // Around every run of script code; runs nest.
    void Enter();
    void Leave();
    // Around several runs that the host makes in a row (a step's resumes): the CPU clock, a
    // system call, is read at the ends of the batch instead of at the ends of every run; the
    // host's work between the runs is charged with them.
    void StartTiming();
    void StopTiming();
    bool InScript() const { return depth > 0; }
    // The budget of the current step (or ceiling) is spent: no further run may start in it.
    bool BudgetSpent() const { return spent; }
    // Charges work that C code does on the script's behalf (a pattern matcher's steps, a
    // collection), counted as instructions: false once the budget is spent, when the caller
    // raises a Lua error. A charge past the budget spends it and counts to just past it.
    bool ChargeWork(uint64_t units);
    // Whether an allocation was refused since the last call; 5.1 collects no garbage when one
    // is, so the host collects after such a run for the others to go on.
    bool TakeRefusal() {
        const bool was = refused;
        refused = false;
        return was;
    }

    size_t GetBytes() const { return bytes; }
    // Instructions and CPU time charged to the current step (or ceiling).
    uint64_t GetExecuted() const { return executed; }
    uint64_t GetCpuUsedNs() const;
    // The host whose state the bounds keep, so that a state leads to its host without a lookup.
    class LuaManager* GetHost() const {
        return host;
    }
    void SetHost(class LuaManager* owner) { host = owner; }
    const ScriptLimits& GetLimits() const { return limits; }
    void SetLimits(const ScriptLimits& newLimits) { limits = newLimits; }

private:
    friend class ScriptRun;
    friend class HostAllocations;
    friend class ScriptCeiling;

    static void CountHook(lua_State* state, lua_Debug* debug);
    // Charges the instructions and checks both budgets; true once spent (logged once).
    bool Charge(uint64_t instructions);
    // The next interval from the CPU time of the last one.
    void AdaptInterval(uint64_t elapsedNs, uint64_t targetNs);
    void MarkSpent(const char* what);

    ScriptLimits limits;
    class LuaManager* host = nullptr;
    size_t bytes = 0;
    uint64_t executed = 0;
    uint64_t cpuClosedNs = 0; // CPU time of the step's ended outermost runs
    uint64_t runStartNs = 0;  // CPU clock at the outermost Enter
    uint64_t lastCheckNs = 0; // CPU clock at the last check of the run
    int interval = HookInterval;
    int depth = 0;
    int timing = 0; // open runs and batches; the CPU clock runs while above 0
    bool spent = false;
    bool refused = false;
    bool hostAllocating = false;
};

// Enter and Leave of a scope; inside it the script's allocations are bounded again.
class ScriptRun {
public:
    explicit ScriptRun(ScriptBounds& bounds) : bounds(bounds), hostWas(bounds.hostAllocating) {
        bounds.hostAllocating = false;
        bounds.Enter();
    }
    ~ScriptRun() {
        bounds.Leave();
        bounds.hostAllocating = hostWas;
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

private:
    ScriptBounds& bounds;
    bool hostWas;
};

// StartTiming and StopTiming of a scope.
class ScriptBatch {
public:
    explicit ScriptBatch(ScriptBounds& bounds) : bounds(bounds) { bounds.StartTiming(); }
    ~ScriptBatch() { bounds.StopTiming(); }
    ScriptBatch(const ScriptBatch&) = delete;
    ScriptBatch& operator=(const ScriptBatch&) = delete;

private:
    ScriptBounds& bounds;
};

// The host's own allocations on the state (a thread it starts, a global it sets) while a script
// may be running: never refused.
class HostAllocations {
public:
    explicit HostAllocations(ScriptBounds& bounds) : bounds(bounds), was(bounds.hostAllocating) {
        bounds.hostAllocating = true;
    }
    ~HostAllocations() { bounds.hostAllocating = was; }
    HostAllocations(const HostAllocations&) = delete;
    HostAllocations& operator=(const HostAllocations&) = delete;

private:
    ScriptBounds& bounds;
    bool was;
};

// A budget of its own, as large as a step's, for what the game runs outside a step's runs (a
// flush, a fast-forward); the step's count is set aside and given back after. Inside a run it
// does nothing: what a script starts shares the script's budget.
class ScriptCeiling {
public:
    explicit ScriptCeiling(ScriptBounds& bounds);
    ~ScriptCeiling();
    ScriptCeiling(const ScriptCeiling&) = delete;
    ScriptCeiling& operator=(const ScriptCeiling&) = delete;

private:
    ScriptBounds& bounds;
    bool active;
    uint64_t executed = 0;
    uint64_t cpuClosedNs = 0;
    bool spent = false;
};
