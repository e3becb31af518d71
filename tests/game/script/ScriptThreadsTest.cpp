#include "game/script/LuaManager.h"

#include "game/level/GameScriptFunctions.h"
#include "game/script/ScriptSkipping.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>

namespace {

class ScriptThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        RegisterScriptFunctions(host);
    }

    // Defines the function by running the text, then starts the global of that name.
    int Start(const char* name, const std::string& text) {
        EXPECT_TRUE(host.RunChunk(text, name)) << text;
        const int32_t ref = host.GetFunctionRef(name);
        refs[name] = ref;
        return host.StartThread(ref);
    }

    double Number(const char* name) {
        lua_State* state = host.GetState();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    // Whether the thread Start started for the name still runs.
    bool Running(const char* name) { return host.IsFunctionRunning(refs[name]); }
    bool Truthy(const char* name) {
        lua_pushstring(host.GetState(), name);
        lua_rawget(host.GetState(), LUA_GLOBALSINDEX);
        const bool truth = lua_toboolean(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return truth;
    }

    LuaManager host;
    std::map<std::string, int32_t> refs;
};

} // namespace

TEST_F(ScriptThreadsTest, StartAnswersOneTwoOrThree) {
    ASSERT_TRUE(host.RunChunk("function waits() Wait(1000) end", "w"));
    const int32_t ref = host.GetFunctionRef("waits");
    EXPECT_EQ(host.StartThread(ref), LuaManager::Started);
    EXPECT_EQ(host.StartThread(ref), LuaManager::AlreadyRunning);
    EXPECT_TRUE(host.IsFunctionRunning(ref));
    // Other references to the same function are other handlers.
    for (size_t i = 1; i < LuaManager::SlotCount; ++i)
        ASSERT_EQ(host.StartThread(host.GetFunctionRef("waits")), LuaManager::Started) << i;
    EXPECT_EQ(host.StartThread(host.GetFunctionRef("waits")), LuaManager::NoFreeSlot);

    // A function that returns at once frees its slot inside the start; nil starts nothing but
    // still answers "started".
    host.StopAllThreads();
    EXPECT_FALSE(host.AnyThreadActive());
    ASSERT_TRUE(host.RunChunk("function quick() ran = (ran or 0) + 1 end", "q"));
    const int32_t quick = host.GetFunctionRef("quick");
    EXPECT_EQ(host.StartThread(quick), LuaManager::Started);
    EXPECT_FALSE(host.IsFunctionRunning(quick));
    EXPECT_EQ(Number("ran"), 1);
    EXPECT_EQ(host.StartThread(host.GetFunctionRef("missing")), LuaManager::Started);
    EXPECT_FALSE(host.AnyThreadActive());
    EXPECT_EQ(lua_gettop(host.GetState()), 0);
}

TEST_F(ScriptThreadsTest, WaitsCountDownByTheStepLength) {
    // Each thread counts its resumes in a global; the step after the yield that resumes it is
    // the first in which the count moves.
    const struct {
        const char* name;
        const char* wait;
        int resumedInStep;
    } cases[] = {
        {"w100", "coroutine.yield(100)", 3}, {"w80", "coroutine.yield(80)", 2},
        {"w40", "coroutine.yield(40)", 1},   {"w0", "coroutine.yield(0)", 1},
        {"none", "coroutine.yield()", 1},    {"minus", "coroutine.yield(-5)", 1},
        {"text", "coroutine.yield('x')", 1},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string("function ") + c.name + "() " + c.wait + " " + c.name + "_done = true end";
        ASSERT_EQ(Start(c.name, text), LuaManager::Started) << c.name;
    }
    for (int step = 1; step <= 3; ++step) {
        host.UpdateThreads();
        for (const auto& c : cases) {
            lua_getglobal(host.GetState(), (std::string(c.name) + "_done").c_str());
            const bool done = lua_toboolean(host.GetState(), -1);
            lua_pop(host.GetState(), 1);
            EXPECT_EQ(done, step >= c.resumedInStep) << c.name << " step " << step;
        }
    }
    EXPECT_FALSE(host.AnyThreadActive());

    // Wait answers the time it stood for: whole steps, plus one.
    ASSERT_EQ(Start("times", "function times() a = Wait(80) b = Wait(0) c = Wait(100) "
                             "d = GetWaitTime(-50) end"),
              LuaManager::Started);
    for (int step = 0; step < 6; ++step) host.UpdateThreads();
    EXPECT_EQ(Number("a"), 120);
    EXPECT_EQ(Number("b"), 40);
    EXPECT_EQ(Number("c"), 120);
    EXPECT_EQ(Number("d"), 0);
    host.SetStepMs(0);
    EXPECT_EQ(host.GetWaitTime(7), 8);
}

TEST_F(ScriptThreadsTest, ThreadsKeepTheirOwnThisAndOtherAndEndAlone) {
    int first = 0, second = 0, third = 0;
    auto* a = reinterpret_cast<Entity*>(&first);
    auto* b = reinterpret_cast<Entity*>(&second);
    auto* c = reinterpret_cast<Entity*>(&third);
    ASSERT_TRUE(
        host.RunChunk("function keep(n) while true do _G['seen' .. n] = this Wait(0) end end "
                      "function fails() Wait(0) error('broken') end",
                      "t"));
    host.SetThis(a);
    host.SetOther(b);
    const ScriptArg one = ScriptArg::Int(1);
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("keep"), 1, &one), LuaManager::Started);
    host.SetThis(c);
    host.SetOther(nullptr);
    const ScriptArg two = ScriptArg::Int(2);
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("keep"), 1, &two), LuaManager::Started);
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("fails")), LuaManager::Started);
    host.UpdateThreads();
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "broken"));
    EXPECT_EQ(host.GetSlot(0).thisEntity, a);
    EXPECT_EQ(host.GetSlot(0).otherEntity, b);
    EXPECT_EQ(host.GetSlot(1).thisEntity, c);
    EXPECT_FALSE(host.GetSlot(2).active);
    // The globals hold the last thread's entities.
    EXPECT_EQ(host.GetThis(), c);

    // An entity that goes takes the threads it is this or other of with it, and a pointer a
    // script kept to it resolves to nothing.
    ASSERT_TRUE(host.RunChunk("kept = seen2", "t"));
    host.DropThreadsOf(b);
    EXPECT_FALSE(host.GetSlot(0).active);
    EXPECT_TRUE(host.GetSlot(1).active);
    host.DropThreadsOf(c);
    EXPECT_FALSE(host.AnyThreadActive());
    ASSERT_TRUE(host.RunChunk("this = kept", "t"));
    EXPECT_EQ(host.GetThis(), nullptr);
}

TEST_F(ScriptThreadsTest, FlushStopAndFastForwardEndThreads) {
    int owner = 0;
    auto* entity = reinterpret_cast<Entity*>(&owner);
    ASSERT_TRUE(host.RunChunk("function three() for i = 1, 3 do Wait(500) end flushed = true end "
                              "function forever() while true do Wait(40) end end "
                              "function skip() skipped = IsSkipping() Wait(300) Wait(200) end",
                              "f"));
    host.SetThis(entity);
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("three")), LuaManager::Started);
    host.FlushThreadsOf(entity);
    EXPECT_FALSE(host.AnyThreadActive());
    EXPECT_TRUE(host.RunChunk("assert(flushed == true)", "f"));

    // A thread that never ends stops the flush after its passes, and stays.
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("forever")), LuaManager::Started);
    host.FlushThreadsOf(entity);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "still run after 1000 passes"));
    EXPECT_TRUE(host.AnyThreadActive());
    // Fast-forwarding gives up on it after its resumes; a finite one reports its waits.
    host.SetThis(nullptr);
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("skip")), LuaManager::Started);
    EXPECT_EQ(host.FastForwardThreads(), 500);
    EXPECT_FALSE(host.AnyThreadActive());
    EXPECT_FALSE(ScriptSkipping::IsRaised());

    ASSERT_EQ(host.StartThread(host.GetFunctionRef("forever")), LuaManager::Started);
    host.StopAllThreads();
    EXPECT_FALSE(host.AnyThreadActive());
    EXPECT_EQ(host.CallFunction("math.floor"), 0); // a field, not a global
    ASSERT_TRUE(host.RunChunk("function answer(a, b) return a * b + 0.9 end", "f"));
    const ScriptArg args[] = {ScriptArg::Int(6), ScriptArg::Float(7.0f)};
    EXPECT_EQ(host.CallFunction("answer", 2, args), 42);
}

// Hostile scripts end, or are refused, while a well-behaved thread runs on.
TEST_F(ScriptThreadsTest, HostileScriptsEndWhileOthersRunOn) {
    ScriptLimits limits;
    limits.instructionBudget = 2'000'000;
    limits.memoryLimit = size_t(16) << 20;
    host.GetBounds().SetLimits(limits);
    ASSERT_EQ(Start("steady", "function steady() while true do ticks = (ticks or 0) + 1 "
                              "Wait(0) end end"),
              LuaManager::Started);
    const struct {
        const char* name;
        const char* body;
    } cases[] = {
        {"loop", "while true do end"},
        {"pcallLoop", "while true do pcall(function() while true do end end) end"},
        {"insidePcall", "pcall(function() while true do end end) survived = true"},
        {"coroutines", "while true do coroutine.resume(coroutine.create(function() "
                       "while true do end end)) end"},
        {"recursion", "local function f(n) return f(n + 1) + 1 end f(1)"},
        {"coroutineRecursion", "local function f() return coroutine.wrap(f)() end f()"},
        {"emptyRep", "emptyRep = #string.rep('', 2^40)"},
        {"hugeRep", "local s = string.rep('x', 2^30)"},
        {"doubling", "local s = 'x' while true do s = s .. s end"},
        {"tables", "local t = {} local i = 0 while true do i = i + 1 t[i] = {i} end"},
        {"binary", "binary = loadstring(string.dump(function() end)) == nil "
                   "binaryLoad = load(function() if not sent then sent = true "
                   "return string.dump(function() end) end end) == nil"},
        {"pattern", "string.find('aaaa', string.rep('a?', 200))"},
        {"backtracking", "string.find(('a'):rep(30), ('a?'):rep(30) .. ('a'):rep(30) .. 'b')"},
        {"gfind", "for w in string.gfind('aaaa', string.rep('a*', 300000)) do end"},
        {"collector", "collectgarbage('setpause', 0)"},
        // Last: from here on, a script that makes a global or reads a missing one runs on.
        {"metatable", "setmetatable(_G, {__newindex = function() while true do end end, "
                      "__index = function() while true do end end}) x = 1"},
    };
    // Each in a step of its own, after the steady thread's turn: a step's budget is shared.
    for (const auto& c : cases) {
        host.BeginStep();
        host.UpdateThreads();
        const std::string text = std::string("function ") + c.name + "() " + c.body + " end";
        EXPECT_EQ(Start(c.name, text), LuaManager::Started) << c.name;
        EXPECT_FALSE(Running(c.name)) << c.name;
    }
    // The host's own operations run no script code through _G's metatable.
    host.SetGlobalInt("fresh", 3);
    EXPECT_EQ(host.GetFunctionRef("absent"), LuaManager::NilRef);
    host.SetThis(nullptr);
    host.BeginStep();
    host.UpdateThreads();
    EXPECT_TRUE(Truthy("fresh"));
    lua_pushnil(host.GetState());
    lua_setmetatable(host.GetState(), LUA_GLOBALSINDEX);
    EXPECT_TRUE(Running("steady"));
    EXPECT_GE(Number("ticks"), double(std::size(cases)));
    EXPECT_EQ(Number("emptyRep"), 0);
    EXPECT_TRUE(Truthy("binary"));
    EXPECT_TRUE(Truthy("binaryLoad"));
    EXPECT_FALSE(Truthy("survived"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "past the step's budget"));
    // Chunks have their budget too, and a binary chunk is refused.
    host.BeginStep();
    EXPECT_FALSE(host.RunChunk("while true do end", "chunk"));
    host.BeginStep();
    EXPECT_EQ(host.RunString("\033Lua"), 1);
    LuaManager::CollectGarbage(&host);
    EXPECT_LE(host.GetBounds().GetBytes(), limits.memoryLimit);
    EXPECT_TRUE(host.RunChunk("rawset(_G, 'fine', string.rep('ab', 3))", "chunk"));
}

TEST_F(ScriptThreadsTest, ANameTakenAgainReleasesItsPreviousReference) {
    ASSERT_TRUE(host.RunChunk("function Y1_2() end", "inline"));
    const int32_t first = host.TakeNamedRef("Y1_2");
    const int32_t second = host.TakeNamedRef("Y1_2");
    EXPECT_NE(second, first);
    // The first reference was given back, so the registry hands it out again.
    EXPECT_EQ(host.TakeNamedRef("Y1_2"), first);
    // A reference a running thread holds is kept.
    ASSERT_TRUE(host.RunChunk("function Y1_3() Wait(1000) end", "inline"));
    const int32_t running = host.TakeNamedRef("Y1_3");
    ASSERT_EQ(host.StartThread(running), LuaManager::Started);
    host.TakeNamedRef("Y1_3");
    EXPECT_TRUE(host.IsFunctionRunning(running));
    EXPECT_NE(host.TakeNamedRef("Y1_3"), running);
}
