#pragma once
// The bounds of the script code a host runs: an instruction budget for each run (a resume, a
// chunk, a call) and a limit on the bytes the state holds. The allocator counts the state's
// bytes and refuses growth past the limit only while script code runs, so the host's own calls
// never meet an allocation failure they cannot catch. The count hook charges every thread of the
// state (coroutines inherit it) to the one budget of the run; once it is spent the hook fires
// again at the next instruction of whatever runs, so neither pcall nor coroutine.resume inside
// the script can swallow the error, and the run ends.
#include <cstddef>
#include <cstdint>

struct lua_Debug;
struct lua_State;

struct ScriptLimits {
    // Lua instructions of one run, nested runs included.
    uint32_t instructionBudget = 20'000'000;
    // Bytes of the whole state.
    size_t memoryLimit = size_t(64) << 20;
    // Longest pattern the string library's matchers take (5.1's matcher recurses per item).
    uint32_t maxPatternLength = 256;
};

// The limits new hosts take; a process-wide setting.
const ScriptLimits& GetDefaultScriptLimits();
void SetDefaultScriptLimits(const ScriptLimits& limits);

class ScriptBounds {
public:
    // Instructions between two calls of the count hook.
    static constexpr int HookInterval = 1000;

    explicit ScriptBounds(const ScriptLimits& limits) : limits(limits) {}

    // The state's allocation function; its user data is the bounds.
    static void* Allocate(void* userData, void* block, size_t oldSize, size_t newSize);
    // The bounds of a state made with Allocate.
    static ScriptBounds* Of(lua_State* state);
    // Installs the count hook on the state; threads made from it inherit the hook.
    static void Arm(lua_State* state);

    // Around every run of script code. The outermost Enter starts a fresh budget.
    void Enter();
    void Leave();
    bool InScript() const { return depth > 0; }
    // The budget of the current (or last) outermost run was spent.
    bool BudgetSpent() const { return spent; }
    // Charges work that C code does on the script's behalf (a pattern matcher's steps), counted
    // as instructions: false once the budget is spent, when the caller raises a Lua error.
    bool ChargeWork(uint64_t units);
    // Whether an allocation was refused since the last call; 5.1 collects no garbage when one
    // is, so the host collects after such a run for the others to go on.
    bool TakeRefusal() {
        const bool was = refused;
        refused = false;
        return was;
    }

    size_t GetBytes() const { return bytes; }
    // The host whose state the bounds keep, so that a state leads to its host without a lookup.
    class LuaManager* GetHost() const {
        return host;
    }
    void SetHost(class LuaManager* owner) { host = owner; }
    const ScriptLimits& GetLimits() const { return limits; }
    void SetLimits(const ScriptLimits& newLimits) { limits = newLimits; }

private:
    static void CountHook(lua_State* state, lua_Debug* debug);

    ScriptLimits limits;
    class LuaManager* host = nullptr;
    size_t bytes = 0;
    uint64_t executed = 0;
    int depth = 0;
    bool spent = false;
    bool refused = false;
};

// Enter and Leave of a scope.
class ScriptRun {
public:
    explicit ScriptRun(ScriptBounds& bounds) : bounds(bounds) { bounds.Enter(); }
    ~ScriptRun() { bounds.Leave(); }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

private:
    ScriptBounds& bounds;
};
