// The pattern functions of level scripts, run as a level's script text runs. Every result is
// also checked against 5.1's own string library in a plain state, so a row states what 5.1 gives.
#include "game/script/LuaManager.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <regex>
#include <string>

namespace {

// Describes what a call gave: "ok" and its values (strings quoted), or "error" and the message.
constexpr const char* ShowScript = R"lua(
function Pack(...) return select("#", ...), {...} end
function Show(ok, count, values)
    if not ok then return "error " .. string.format("%q", count) end
    local out = {"ok"}
    for i = 1, count do
        local v = values[i]
        out[#out + 1] = type(v) == "string" and string.format("%q", v) or tostring(v)
    end
    return table.concat(out, " ")
end
-- Every iteration's values, "=" between captures, "," between iterations.
function Gather(iterate, s, p)
    local out = {}
    for a, b in iterate(s, p) do out[#out + 1] = b and (a .. "=" .. b) or a end
    return table.concat(out, ",")
end
)lua";

class ScriptPatternsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        ASSERT_TRUE(host.RunChunk(ShowScript, "show"));
        stock = luaL_newstate();
        luaL_openlibs(stock);
        ASSERT_EQ(luaL_dostring(stock, ShowScript), 0);
    }
    void TearDown() override { lua_close(stock); }

    // The shown text without the script position that errors carry.
    static std::string ShowIn(lua_State* state, bool ran) {
        if (!ran) return "chunk failed";
        lua_getglobal(state, "shown");
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        std::string shown = text ? std::string(text, length) : "nil";
        lua_pop(state, 1);
        static const std::regex position(R"(\[string \\"[^\]]*\\"\]:[0-9]+: )");
        return std::regex_replace(shown, position, "");
    }
    static std::string Chunk(const std::string& expression) {
        return "shown = Show(pcall(function() return Pack(" + expression + ") end))";
    }
    // What the expression gives in the level's host, in a logic step of its own.
    std::string Ours(const std::string& expression) {
        host.BeginStep();
        return ShowIn(host.GetState(), host.RunChunk(Chunk(expression), "level"));
    }
    std::string Stock(const std::string& expression) {
        const std::string chunk = Chunk(expression);
        return ShowIn(stock, luaL_loadbuffer(stock, chunk.data(), chunk.size(), "level") == 0 &&
                                 lua_pcall(stock, 0, 0, 0) == 0);
    }

    bool LogContains(const char* text) { return AndroidLogContains("KESTRIN", text); }

    LuaManager host;
    lua_State* stock = nullptr;
};

} // namespace

TEST_F(ScriptPatternsTest, ResultsAreThoseOfTheStockLibrary) {
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        // find: positions, init from either end, plain text.
        {"('hello world'):find('o w')", "ok 5 7"},
        {"string.find('hello', 'l+')", "ok 3 4"},
        {"string.find('abcabc', 'b', -3)", "ok 5 5"},
        {"string.find('abc', 'a', 0)", "ok 1 1"},
        {"string.find('abc', 'c', -100)", "ok 3 3"},
        {"string.find('abc', '', 10)", "ok 4 3"},
        {"string.find('abc', 'a', 10)", "ok nil"},
        {"string.find('a.b(c', '.b(', 1, true)", "ok 2 4"},
        {"string.find('a+b', '+b')", "ok 2 3"},
        {"string.find('a)b', ')b')", "ok 2 3"},
        {"string.find(12345, 34)", "ok 3 4"},
        {"string.find('key = value', '(%w+)%s*=%s*(%w+)')", "ok 1 11 \"key\" \"value\""},
        {"string.find('abc', '^b')", "ok nil"},
        {"string.find('abc', 'c$')", "ok 3 3"},
        {"string.find('a$b', 'a$b')", "ok 1 3"},
        {"string.find('a\\0b', '%z')", "ok 2 2"},
        {"string.find('a\\0b', 'a\\0b')", "ok 1 3"},
        // match: captures, classes, sets and quantifiers.
        {"string.match('2026-12-29', '(%d+)-(%d+)-(%d+)')", "ok \"2026\" \"12\" \"29\""},
        {"string.match('hello', '()ll()')", "ok 3 5"},
        {"string.match(' \\t x1_', '%S+')", "ok \"x1_\""},
        {"string.match('x-y_z!', '[%w_-]+')", "ok \"x-y_z\""},
        {"string.match('abc123', '[^a-c]+')", "ok \"123\""},
        {"string.match('a]b', '[]]')", "ok \"]\""},
        {"string.match('a^b', '[b^]+')", "ok \"^b\""},
        {"string.match('<<a>>', '<(.-)>')", "ok \"<a\""},
        {"string.match('color colour', 'colou?r', 7)", "ok \"colour\""},
        {"string.match('AbC', '%u%l%u')", "ok \"AbC\""},
        {"string.match('0x1F;', '0x(%x+)%p')", "ok \"1F\""},
        {"string.match('ab', 'a\\0z')", "ok \"a\""},
        {"string.match('x(a(b)c)y', '%b()')", "ok \"(a(b)c)\""},
        {"string.match('say \"hi\" now', '([\"\\'])(.-)%1')", "ok \"\\\"\" \"hi\""},
        {"string.match('aa', '()%1')", "ok nil"},
        {"string.match('', '.-')", "ok \"\""},
        // gmatch, and gfind its old name: '^' is a plain byte, empty matches step on.
        {"Gather(string.gmatch, 'abc', '%a*')", "ok \"abc,\""},
        {"Gather(string.gmatch, 'ab', '')", "ok \",,\""},
        {"Gather(string.gmatch, 'k1=v1, k2=v2', '(%w+)=(%w+)')", "ok \"k1=v1,k2=v2\""},
        {"Gather(string.gmatch, '^a^a', '^a')", "ok \"^a,^a\""},
        {"Gather(string.gfind, 'one two', '%a+')", "ok \"one,two\""},
        {"string.gfind == string.gmatch", "ok true"},
        // gsub: replacement texts, tables, functions and the count.
        {"string.gsub('hello world', 'o', '0')", "ok \"hell0 w0rld\" 2"},
        {"string.gsub('abc', '(b)', '[%0%1%%]')", "ok \"a[bb%]c\" 1"},
        {"string.gsub('abc', 'b', '<%1>')", "ok \"a<b>c\" 1"},
        {"string.gsub('abc', 'b', '%q')", "ok \"aqc\" 1"},
        {"string.gsub('a', 'a', 'x%')", "ok \"x\\000\" 1"},
        {"string.gsub('abc', '()b', '%1')", "ok \"a2c\" 1"},
        {"string.gsub('a', 'a', 5)", "ok \"5\" 1"},
        {"string.gsub('aaaa', 'a', 'b', 2)", "ok \"bbaa\" 2"},
        {"string.gsub('aaaa', 'a', 'b', -1)", "ok \"aaaa\" 0"},
        {"string.gsub('aaa', '^a', 'b')", "ok \"baa\" 1"},
        {"string.gsub('abc', '%a*', '-')", "ok \"--\" 2"},
        {"string.gsub('abc', '', '-')", "ok \"-a-b-c-\" 4"},
        {"string.gsub('THE (quick) fox', '%f[%a]%a+', 'W')", "ok \"W (W) W\" 3"},
        {"string.gsub('$name is $age', '%$(%w+)', {name = 'Tom', age = 30})", "ok \"Tom is 30\" 2"},
        {"string.gsub('a b', '%a', {a = false})", "ok \"a b\" 2"},
        {"string.gsub('a,b', '%a', function(c) return c:upper() end)", "ok \"A,B\" 2"},
        {"string.gsub('ab', '%a', function(c) if c == 'a' then return 'X' end end)", "ok \"Xb\" 2"},
        {"string.gsub('ab', '()', function(p) return p end)", "ok \"1a2b3\" 3"},
        // Malformed patterns and bad values, in 5.1's words.
        {"string.find('a', '%')", "error \"malformed pattern (ends with '%')\""},
        {"string.find('a', '[a')", "error \"malformed pattern (missing ']')\""},
        {"string.find('a', '[a%')", "error \"malformed pattern (missing ']')\""},
        {"string.match('a', '%f')", "error \"missing '[' after '%f' in pattern\""},
        {"string.match('a', '%b(')", "error \"unbalanced pattern\""},
        {"string.match('a', '%1')", "error \"invalid capture index\""},
        {"string.match('a', 'a)')", "error \"invalid pattern capture\""},
        {"string.match('a', '(a')", "error \"unfinished capture\""},
        {"string.gsub('a', '(a)', '%2')", "error \"invalid capture index\""},
        {"string.find('a', ('()'):rep(33))", "error \"too many captures\""},
        {"string.gsub('a', 'a', {a = {}})", "error \"invalid replacement value (a table)\""},
        {"string.gsub('a', 'a', true)",
         "error \"bad argument #3 to 'gsub' (string/function/table expected)\""},
        {"string.find(nil, 'a')", "error \"bad argument #1 to 'find' (string expected, got nil)\""},
        {"Gather(string.gmatch, 'a', '[')", "error \"malformed pattern (missing ']')\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ours(c.expression), c.expected) << c.expression;
        EXPECT_EQ(Stock(c.expression), c.expected) << c.expression << " (stock)";
    }
}

TEST_F(ScriptPatternsTest, HostilePatternsEndWithTheBudget) {
    ScriptLimits limits;
    limits.instructionBudget = 2'000'000;
    host.GetBounds().SetLimits(limits);
    const char* const cases[] = {
        // Exponential: every a? may or may not take its byte.
        "string.find(('a'):rep(30), ('a?'):rep(30) .. ('a'):rep(30) .. 'b')",
        // Polynomial: each .- tries every length.
        "string.find(('x'):rep(5000), '.-.-.-.-b')",
        "for w in (('x'):rep(5000)):gmatch('.-.-.-.-b') do end",
        "string.gsub(('a'):rep(30), ('a?'):rep(30) .. ('a'):rep(30) .. 'b', '')",
        // A protected call gives the script the error, and the run still ends.
        ("local p = ('a?'):rep(30) .. ('a'):rep(30) .. 'b' "
         "while true do pcall(string.match, ('a'):rep(30), p) end"),
    };
    // Each in a logic step of its own.
    for (const char* text : cases) {
        AndroidLogClearCapture();
        host.BeginStep();
        EXPECT_EQ(host.RunString(text), 1) << text;
        EXPECT_TRUE(host.GetBounds().BudgetSpent()) << text;
        EXPECT_TRUE(LogContains("past the step's budget")) << text;
    }
    // The matcher's own error ends the run, and the log names it.
    AndroidLogClearCapture();
    host.BeginStep();
    EXPECT_EQ(host.RunString(cases[0]), 1);
    EXPECT_TRUE(LogContains("pattern matching ran past the script budget"));
    // The next step has a fresh budget.
    host.BeginStep();
    EXPECT_EQ(Ours("string.find(('a'):rep(30), ('a?'):rep(3) .. 'b')"), "ok nil");
    EXPECT_FALSE(host.GetBounds().BudgetSpent());
}

TEST_F(ScriptPatternsTest, DeepAndLongPatternsFailCleanly) {
    // 300,000 items: past the length limit of every function, gfind included.
    const std::string deep = "('a*'):rep(300000)";
    for (const char* call : {"string.find", "string.match", "string.gmatch", "string.gfind"}) {
        const std::string expression = std::string(call) + "(('a'):rep(10), " + deep + ")";
        EXPECT_EQ(Ours(expression), "error \"pattern longer than 256 bytes\"") << call;
    }
    EXPECT_EQ(Ours("string.gsub('a', " + deep + ", '')"),
              "error \"pattern longer than 256 bytes\"");
    // Without a length limit the nesting cap refuses it instead of overflowing the C stack.
    ScriptLimits limits;
    limits.maxPatternLength = 1'000'000;
    LuaManager unlimited(limits);
    ASSERT_TRUE(unlimited.RunChunk(ShowScript, "show"));
    ASSERT_TRUE(
        unlimited.RunChunk(Chunk("Gather(string.gfind, ('a'):rep(10), " + deep + ")"), "level"));
    EXPECT_EQ(ShowIn(unlimited.GetState(), true), "error \"pattern too complex\"");
    // A pattern as long as the limit allows nests well within the cap.
    const std::string longest = "('(a?)'):rep(32) .. ('a?'):rep(64)";
    EXPECT_EQ(Ours("select('#', string.match(('a'):rep(200), " + longest + "))"), "ok 32");
}

TEST_F(ScriptPatternsTest, CollectGarbageTakesOnlyWhatALevelNeeds) {
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"collectgarbage()", "ok 0"},
        {"collectgarbage('collect')", "ok 0"},
        {"type(collectgarbage('count'))", "ok \"number\""},
        {"type(collectgarbage('step', 1))", "ok \"boolean\""},
        {"collectgarbage('setpause', 0)",
         "error \"bad argument #1 to 'collectgarbage' (invalid option 'setpause')\""},
        {"collectgarbage('setstepmul', 1e9)",
         "error \"bad argument #1 to 'collectgarbage' (invalid option 'setstepmul')\""},
        {"collectgarbage('stop')",
         "error \"bad argument #1 to 'collectgarbage' (invalid option 'stop')\""},
        {"collectgarbage('restart')",
         "error \"bad argument #1 to 'collectgarbage' (invalid option 'restart')\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Ours(c.expression), c.expected) << c.expression;
    // A loop of collections ends with the budget like any other loop.
    ScriptLimits limits;
    limits.instructionBudget = 2'000'000;
    host.GetBounds().SetLimits(limits);
    host.BeginStep();
    ASSERT_TRUE(host.RunChunk("keep = {} for i = 1, 5000 do keep[i] = {i} end", "level"));
    host.BeginStep();
    EXPECT_EQ(host.RunString("while true do collectgarbage() end"), 1);
    EXPECT_TRUE(host.GetBounds().BudgetSpent());
    EXPECT_TRUE(LogContains("collectgarbage ran past the script budget"));
}
