/*
 * Runs script text through a real LuaManager and checks the outcome from outside: RunChunk's
 * result, globals read back from the Lua state, captured log lines and changes in game objects.
 * Scripts leave their answers in globals, which a later chunk or the C++ side then inspects. Each
 * test has a fresh host, but the log capture, the world hooks and the script collector belong to
 * the whole process, so they are cleared or set again around their use.
 */
#include "game/script/LuaManager.h"

#include "engine/core/StateDataRegistry.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/LensFlare.h"
#include "game/script/ScriptSkipping.h"
#include "platform/AndroidLog.h"
#include "tests/game/script/AmpleCpuBudget.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

class LuaManagerTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidLogClearCapture(); }
    // The hooks are set through a free function and outlive the host; left in place, they would
    // still answer in a later test that counts on having none.
    void TearDown() override { SetScriptWorldHooks(ScriptWorldHooks{}); }

    // The global's type name after running the script text.
    std::string TypeOf(const char* expression) {
        // type() turns even an absent global into the text "nil", while indexing an absent table
        // raises an error and fails the RunChunk check.
        const std::string script = std::string("probe = type(") + expression + ")";
        EXPECT_TRUE(host.RunChunk(script, "probe")) << expression;
        lua_State* state = host.GetState();
        lua_getglobal(state, "probe");
        const std::string type = lua_tostring(state, -1);
        lua_pop(state, 1);
        return type;
    }

    // lua_tonumber gives 0 for a global that is missing or not a number, so an expected value
    // other than 0 also proves that the script set it.
    double NumberGlobal(const char* name) {
        lua_State* state = host.GetState();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    bool LogContains(const char* text) { return AndroidLogContains("KESTRIN", text); }

    LuaManager host;
};

int Twice(lua_State* state) {
    lua_pushnumber(state, 2 * luaL_checknumber(state, 1));
    return 1;
}

// At namespace scope, so that the hook lambdas reach the counters without a capture; the values
// last between tests and must be zeroed before use.
int hiddenCharacters = 0;
int hiddenVehicles = 0;

} // namespace

TEST_F(LuaManagerTest, OpensOnlyTheSafeLibraries) {
    for (const char* name :
         {"io", "package", "require", "module", "loadlib", "dofile", "loadfile", "debug",
          "os.execute", "os.exit", "os.getenv", "os.remove", "os.rename", "os.tmpname", "newproxy"})
        EXPECT_EQ(TypeOf(name), "nil") << name;
    for (const char* name : {"print", "pcall", "coroutine.create", "string.format", "table.insert",
                             "math.floor", "os.time", "os.clock", "os.date"})
        EXPECT_EQ(TypeOf(name), "function") << name;
}

TEST_F(LuaManagerTest, FailingScriptsAreLoggedAndLeaveTheStateUsable) {
    const struct {
        const char* script;
        const char* logged;
    } cases[] = {
        // Reaching outside the sandbox.
        {"io.open('/etc/passwd')",
         "failed to run: [string \"level\"]:1: attempt to index global 'io'"},
        {"os.execute('true')", "field 'execute'"},
        {"dofile('x.lua')", "global 'dofile'"},
        {"loadfile('x.lua')", "global 'loadfile'"},
        {"require('socket')", "global 'require'"},
        {"package.loadlib('libc.so.6', 'system')", "global 'package'"},
        {"loadlib('libc.so.6', 'system')", "global 'loadlib'"},
        // Broken scripts.
        {"x = = 1", "LuaManager: script \"level\" failed to compile"},
        {"local t = nil; t.x = 1", "failed to run"},
        {"error({})", "error is not a string"},
        {"local function f() return f() + 1 end f()", "stack overflow"},
        {"\033Lua\x51", "is precompiled, not script text"},
    };
    // Cleared for each row, so that a message from an earlier row cannot satisfy a later one.
    for (const auto& c : cases) {
        AndroidLogClearCapture();
        EXPECT_FALSE(host.RunChunk(c.script, "level")) << c.script;
        EXPECT_TRUE(LogContains(c.logged)) << c.script;
    }
    // None of the failures may leave its error value on the Lua stack.
    EXPECT_EQ(lua_gettop(host.GetState()), 0);
    EXPECT_TRUE(host.RunChunk("", "empty"));
    EXPECT_TRUE(host.RunChunk("ok = math.max(3, 7)", "good"));
    EXPECT_EQ(NumberGlobal("ok"), 7);
}

TEST_F(LuaManagerTest, ScriptsCallRegisteredFunctions) {
    host.RegisterFunction("Twice", Twice);
    ASSERT_TRUE(host.RunChunk("result = Twice(21)", "call"));
    EXPECT_EQ(NumberGlobal("result"), 42);
    // An argument error inside the C function is a script error like any other.
    EXPECT_FALSE(host.RunChunk("Twice('many')", "call"));
    EXPECT_TRUE(LogContains("bad argument #1 to 'Twice'"));
}

TEST_F(LuaManagerTest, GameScriptFunctionsCallTheWorldHooks) {
    RegisterScriptFunctions(host);
    // Without hooks the calls do nothing and nothing is skipping.
    ASSERT_TRUE(host.RunChunk("CleanCorpses() CleanHorses() s = IsSkipping()", "game"));
    EXPECT_EQ(TypeOf("s"), "boolean");
    EXPECT_TRUE(host.RunChunk("assert(s == false)", "game"));

    hiddenCharacters = hiddenVehicles = 0;
    SetScriptWorldHooks({[] { ++hiddenCharacters; }, [] { ++hiddenVehicles; }});
    {
        ScriptSkippingScope skipping;
        ASSERT_TRUE(
            host.RunChunk("CleanCorpses() CleanHorses() CleanHorses() s = IsSkipping()", "game"));
    }
    // One CleanCorpses and two CleanHorses give 1 and 2: each function reaches its own hook, once
    // per call, even while skipping.
    EXPECT_EQ(hiddenCharacters, 1);
    EXPECT_EQ(hiddenVehicles, 2);
    // s holds the answer from inside the scope; the new IsSkipping call comes after the scope has
    // ended.
    EXPECT_TRUE(host.RunChunk("assert(s == true and not IsSkipping())", "game"));
}

TEST_F(LuaManagerTest, DayAndNightAreTheLensFlaresFlag) {
    RegisterScriptFunctions(host);
    // Without a lens flare it is day, and switching changes nothing.
    ASSERT_TRUE(host.RunChunk("SetNight() d = IsDay()", "day"));
    EXPECT_TRUE(host.RunChunk("assert(d == true)", "day"));
    LensFlare flare;
    ASSERT_TRUE(host.RunChunk("SetNight() n = IsDay() SetDay() d = IsDay()", "day"));
    EXPECT_TRUE(host.RunChunk("assert(n == false and d == true)", "day"));
    ASSERT_TRUE(host.RunChunk("SetNight()", "day"));
    EXPECT_FALSE(flare.IsDay());
}

TEST_F(LuaManagerTest, CollectingGarbageFreesUnreachableTables) {
    GiveAmpleCpuBudget(host);
    ASSERT_TRUE(host.RunChunk("t = {} for i = 1, 20000 do t[i] = {i} end", "garbage"));
    ASSERT_TRUE(host.RunChunk("t = nil", "garbage"));
    // Measured once t is nil, when the 20000 small tables are unreachable but not yet collected in
    // full.
    const size_t before = host.GetMemoryUse();
    LuaManager::CollectGarbage(&host);
    const size_t after = host.GetMemoryUse();
    EXPECT_LT(after, before / 2) << before << " -> " << after;
    LuaManager::CollectGarbage(nullptr); // ignored
}

TEST_F(LuaManagerTest, TheStateRegistryCollectsTheLevelHostOnce) {
    // Static, so that the collector lambda needs no capture; cleared because a repeated run in the
    // same process would find the old entries.
    static std::vector<LuaManager*> collected;
    collected.clear();
    StateDataRegistry registry;
    StateDataRegistry::SetScriptCollector([](LuaManager* h) { collected.push_back(h); });
    registry.CollectScriptGarbage();
    EXPECT_TRUE(collected.empty());
    registry.SetScriptHost(&host);
    registry.CollectScriptGarbage();
    EXPECT_EQ(collected, std::vector<LuaManager*>{&host});
    // The collector is static state: the lambda, if left there, would send later collections into
    // this test's vector.
    StateDataRegistry::SetScriptCollector(LuaManager::CollectGarbage);
}
