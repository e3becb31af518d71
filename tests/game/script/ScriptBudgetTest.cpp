// The script host's one budget per logic step: hostile scripts end within it, whatever they
// nest, share or start, and the host goes on.
#include "game/script/LuaManager.h"

#include "game/level/GameScriptFunctions.h"
#include "platform/AndroidLog.h"
#include "tests/game/script/AmpleCpuBudget.h"
#include "world/Entity.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <ctime>
#include <string>

namespace {

constexpr const char* SpentLine = "past the step's budget";

size_t SpentLines() {
    size_t count = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.text.find(SpentLine) != std::string::npos) ++count;
    return count;
}

class ScriptBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        RegisterScriptFunctions(host);
    }

    int32_t Define(const char* name, const std::string& body) {
        EXPECT_TRUE(host.RunChunk(std::string("function ") + name + "() " + body + " end", name));
        return host.GetFunctionRef(name);
    }
    double Number(const char* name) {
        lua_State* state = host.GetState();
        lua_pushstring(state, name);
        lua_rawget(state, LUA_GLOBALSINDEX);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
    // What one step may charge: the budget and the interval that found it spent.
    uint64_t StepCeiling() {
        return uint64_t(host.GetBounds().GetLimits().instructionBudget) +
               ScriptBounds::HookInterval;
    }

    LuaManager host;
};

} // namespace

// Each row runs as a script thread in a step of its own; the step's budget ends it, the host
// says so in one line, and a well-behaved thread runs on in the next step.
TEST_F(ScriptBudgetTest, HostileScriptsEndWithinTheStepsBudget) {
    const int32_t steady = Define("steady", "while true do ticks = (ticks or 0) + 1 Wait(0) end");
    host.BeginStep();
    ASSERT_EQ(host.StartThread(steady), LuaManager::Started);
    const struct {
        const char* name;
        const char* body;
    } rows[] = {
        // Lua runs a handler with hooks off when the error comes from the count hook.
        {"handlerAfterBudget", "xpcall(function() while true do end end, "
                               "function() while true do end end)"},
        {"handlerOfAnError", "xpcall(function() error('x') end, function() while true do end end)"},
        {"nestedHandlers", "xpcall(function() xpcall(function() while true do end end, "
                           "function() while true do end end) end, function() while true do end "
                           "end) after = true"},
        {"handlerInCoroutine", "coroutine.wrap(function() xpcall(function() while true do end "
                               "end, function() while true do end end) end)()"},
        // Each call copies all its varargs: work the instruction count does not see.
        {"varargsTail", "local function g(n, ...) if n == 0 then return end "
                        "return g(n - 1, 1, ...) end g(300000)"},
        {"varargsNested", "local function g(n, ...) if n == 0 then return 0 end "
                          "return g(n - 1, 1, ...) + 1 end g(3000)"},
        {"metamethod", "local t = setmetatable({}, {__index = function(t, k) while true do end "
                       "end}) local x = t.x"},
        {"pcallInHandler", "xpcall(function() error('x') end, function() "
                           "while true do pcall(function() while true do end end) end end)"},
    };
    for (const auto& row : rows) {
        host.BeginStep();
        host.UpdateThreads();
        const double ticks = Number("ticks");
        const size_t linesBefore = SpentLines();
        const int32_t ref = Define(row.name, row.body);
        EXPECT_EQ(host.StartThread(ref), LuaManager::Started) << row.name;
        EXPECT_FALSE(host.IsFunctionRunning(ref)) << row.name;
        EXPECT_TRUE(host.GetBounds().BudgetSpent()) << row.name;
        EXPECT_LE(host.GetBounds().GetExecuted(), StepCeiling()) << row.name;
        EXPECT_EQ(SpentLines(), linesBefore + 1) << row.name;
        EXPECT_EQ(Number("ticks"), ticks) << row.name;
    }
    EXPECT_EQ(Number("after"), 0); // the budget's error passed through every handler
    host.BeginStep();
    host.UpdateThreads();
    EXPECT_TRUE(host.IsFunctionRunning(steady));
    EXPECT_EQ(Number("ticks"), double(std::size(rows) + 2));
}

// Fifty threads that each do much work share one budget: a step charges it once, the thread
// running when it is spent ends, and the threads after it wait for the next step.
TEST_F(ScriptBudgetTest, AllThreadsOfAStepShareOneBudget) {
    for (int i = 0; i < int(LuaManager::SlotCount); ++i) {
        const std::string name = "worker" + std::to_string(i);
        const int32_t ref = Define(name.c_str(), "while true do local s = 0 "
                                                 "for i = 1, 100000 do s = s + i end "
                                                 "turns = (turns or 0) + 1 Wait(0) end");
        host.BeginStep();
        ASSERT_EQ(host.StartThread(ref), LuaManager::Started);
    }
    const double started = Number("turns");
    host.BeginStep();
    host.UpdateThreads();
    EXPECT_TRUE(host.GetBounds().BudgetSpent());
    EXPECT_LE(host.GetBounds().GetExecuted(), StepCeiling());
    const double firstStep = Number("turns") - started;
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, double(LuaManager::SlotCount));
    // The threads left waiting are resumed in the next step.
    host.BeginStep();
    host.UpdateThreads();
    EXPECT_GT(Number("turns") - started, firstStep);
}

// A flush has a ceiling of its own however many passes it takes, and gives the step its count
// back; a start or a call after the step's budget is spent waits for the next step.
TEST_F(ScriptBudgetTest, FlushesHaveACeilingAndSpentStepsDeferWork) {
    Entity owner;
    host.SetThis(&owner);
    const int32_t busy = Define("busy", "while true do for i = 1, 100000 do end Wait(0) end");
    host.BeginStep();
    ASSERT_EQ(host.StartThread(busy), LuaManager::Started);
    const uint64_t stepBefore = host.GetBounds().GetExecuted();
    host.FlushThreadsOf(&owner);
    EXPECT_FALSE(host.IsFunctionRunning(busy));
    EXPECT_EQ(host.GetBounds().GetExecuted(), stepBefore);
    EXPECT_FALSE(host.GetBounds().BudgetSpent());
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "flush's script budget is spent"));

    host.SetThis(nullptr);
    ASSERT_TRUE(host.RunChunk("function late(a, b) result = a + b end "
                              "function answer() return 42 end",
                              "late"));
    const int32_t hog = Define("hog", "while true do end");
    host.BeginStep();
    host.StartThread(hog);
    ASSERT_TRUE(host.GetBounds().BudgetSpent());
    const ScriptArg args[] = {ScriptArg::Int(2), ScriptArg::Int(3)};
    EXPECT_EQ(host.StartThread(host.GetFunctionRef("late"), 2, args), LuaManager::Started);
    EXPECT_EQ(Number("result"), 0);
    EXPECT_EQ(host.CallFunction("answer"), 0);
    EXPECT_FALSE(host.RunChunk("ran = true", "refused"));
    host.BeginStep();
    host.UpdateThreads();
    EXPECT_EQ(Number("result"), 5);
    EXPECT_EQ(host.CallFunction("answer"), 42);
}

// A fast-forward runs every thread to its end within one ceiling; threads past it end unrun.
TEST_F(ScriptBudgetTest, AFastForwardHasOneCeiling) {
    for (int i = 0; i < 5; ++i) {
        const std::string name = "scene" + std::to_string(i);
        host.BeginStep();
        ASSERT_EQ(host.StartThread(Define(name.c_str(), "while true do for i = 1, 400000 do end "
                                                        "Wait(1000) end")),
                  LuaManager::Started);
    }
    host.BeginStep();
    host.FastForwardThreads();
    EXPECT_FALSE(host.AnyThreadActive());
    EXPECT_FALSE(host.GetBounds().BudgetSpent());
}

// A native that starts a thread while the state is at its memory limit: the host's own
// allocation is not refused, so no memory error lands outside a protected call (where Lua ends
// the process), and the script's own allocations stay bounded.
TEST_F(ScriptBudgetTest, AThreadStartedAtTheMemoryLimitEndsNothing) {
    ScriptLimits limits = host.GetBounds().GetLimits();
    limits.memoryLimit = size_t(4) << 20;
    limits.cpuBudgetUs = AmpleCpuBudgetUs; // filling the memory is much work
    host.GetBounds().SetLimits(limits);
    host.RegisterFunction("StartOther", [](lua_State* state) -> int {
        LuaManager* owner = LuaManager::Of(state);
        lua_pushinteger(state, owner->StartThread(owner->GetFunctionRef("other")));
        return 1;
    });
    // The globals exist before the limit is reached, so that setting them allocates nothing.
    ASSERT_TRUE(host.RunChunk("otherRan = false started = 0 hoard = 0 "
                              "function other() otherRan = true end",
                              "other"));
    const int32_t filler = Define("filler", "hoard = {} pcall(function() local i = 0 "
                                            "while true do i = i + 1 hoard[i] = {i, i, i, i} end "
                                            "end) started = StartOther() hoard = nil");
    host.BeginStep();
    ASSERT_EQ(host.StartThread(filler), LuaManager::Started);
    EXPECT_EQ(Number("started"), LuaManager::Started);
    LuaManager::CollectGarbage(&host);
    EXPECT_LE(host.GetBounds().GetBytes(), limits.memoryLimit);
    host.BeginStep();
    EXPECT_TRUE(host.RunChunk("assert(otherRan)", "check"));
}

namespace {

// A native that spins on the thread's CPU clock for 20 ms: work the instruction count does not see.
constexpr int64_t SpinNs = 20'000'000;
int Spin(lua_State*) {
    const auto cpuNs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return int64_t(now.tv_sec) * 1'000'000'000 + int64_t(now.tv_nsec);
    };
    const int64_t start = cpuNs();
    while (cpuNs() - start < SpinNs) {
    }
    return 0;
}

void SetCpuBudget(LuaManager& host, uint32_t us) {
    ScriptLimits limits = host.GetBounds().GetLimits();
    limits.cpuBudgetUs = us;
    host.GetBounds().SetLimits(limits);
}

} // namespace

// One slow interval (here a native that spins for a quarter of the budget) shrinks the checks'
// interval, and cheap instructions after it grow it back: reading the CPU clock at every
// instruction for the rest of the run would spend the budget on the checks.
TEST_F(ScriptBudgetTest, ChecksComeBackToTheirIntervalAfterASlowOne) {
    SetCpuBudget(host, 80'000);
    host.RegisterFunction("Spin", Spin);
    host.RegisterFunction("HookCount", [](lua_State* state) -> int {
        lua_pushinteger(state, lua_gethookcount(state));
        return 1;
    });
    ASSERT_TRUE(host.RunChunk("for i = 1, 3000 do end before = HookCount() Spin() "
                              "for i = 1, 100000 do end after = HookCount()",
                              "slow"));
    EXPECT_FALSE(host.GetBounds().BudgetSpent());
    EXPECT_EQ(Number("before"), ScriptBounds::HookInterval);
    EXPECT_EQ(Number("after"), ScriptBounds::HookInterval);
}

// The CPU time of a step's resumes adds up across the threads: of three threads that each spin
// for 40% of the budget, the third finds it spent and ends; the first two wait for the next step.
TEST_F(ScriptBudgetTest, TheResumesOfAStepShareTheCpuBudget) {
    SetCpuBudget(host, 50'000);
    host.RegisterFunction("Spin", Spin);
    int32_t refs[3];
    for (int i = 0; i < 3; ++i) {
        const std::string name = "spinner" + std::to_string(i);
        refs[i] = Define(name.c_str(), "while true do Wait(0) Spin() for i = 1, 3000 do end "
                                       "spins = (spins or 0) + 1 end");
        host.BeginStep();
        ASSERT_EQ(host.StartThread(refs[i]), LuaManager::Started);
    }
    host.BeginStep();
    host.UpdateThreads();
    EXPECT_GE(host.GetBounds().GetCpuUsedNs(), uint64_t(3 * SpinNs));
    EXPECT_TRUE(host.GetBounds().BudgetSpent());
    EXPECT_EQ(Number("spins"), 2);
    EXPECT_TRUE(host.IsFunctionRunning(refs[0]));
    EXPECT_TRUE(host.IsFunctionRunning(refs[1]));
    EXPECT_FALSE(host.IsFunctionRunning(refs[2]));
}
