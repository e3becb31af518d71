// The script sandbox's pattern functions against 5.1's own: a subject and a pattern, with a call
// picked by the input, run through string.find, match, gmatch or gsub of a script host and of a
// plain state with the stock library. Whatever our matcher finishes within its budget, the stock
// one must give the same (results or error message). Then the pattern, repeated to a long one,
// must stay within the matcher's bounds of steps and nesting on a longer subject.
//
// Input: a byte picking the call and its replacement, a byte for init (gsub's count) counted from
// '0' ('0': none, '/': -1), the pattern's length counted from 'a' (mod MaxPattern + 1), the
// pattern, then the subject (MaxSubject at most); text seeds in corpus/script_pattern. With
// MappedBit in the first byte, the pattern and subject bytes pick from small alphabets instead,
// so that sets, ranges and back references meet bytes of the subject far more often.
#include "game/script/LuaManager.h"
#include "game/script/ScriptBounds.h"
#include "game/script/ScriptPatterns.h"
#include "tests/fuzz/FuzzInput.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Small enough that the stock matcher finishes whatever ours finishes within OursBudget.
constexpr size_t MaxPattern = 16;
constexpr size_t MaxSubject = 64;
constexpr uint32_t OursBudget = 2'000'000;
// The bounds run: the pattern repeated up to this length over the subject repeated.
constexpr size_t LongPattern = 1024;
constexpr size_t LongSubject = 4096;
constexpr uint32_t BoundsBudget = 300'000;
constexpr int CallKinds = 7;
constexpr uint8_t MappedBit = 0x40;
constexpr std::string_view PatternBytes = "abc-[]^%().*+?$12fbzdsSwA";
constexpr std::string_view SubjectBytes{"abc-]^( 1A\0", 11};

// Runs one call and describes what it gave, in both states alike.
constexpr const char* ProbeScript = R"lua(
local function show(ok, ...)
    local out = {ok and "ok" or "error"}
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        out[#out + 1] = type(v) == "string" and string.format("%q", v) or tostring(v)
    end
    return table.concat(out, " ")
end
local replacements = {"%0", "<%1>", "%2-%%", "x%", "%a%"}
local lookup = {a = "T", b = false, c = 1.5, d = {}, [1] = "P", [2] = true}
local function call(c, d)
    if c == "a" then return nil elseif c == "b" then return 7 elseif c == "c" then return {} end
    return "<" .. tostring(c) .. tostring(d) .. ">"
end
function Probe(kind, pick, s, p, number)
    if kind == 0 then return show(pcall(string.find, s, p, number)) end
    if kind == 1 then return show(pcall(string.find, s, p, number, true)) end
    if kind == 2 then return show(pcall(string.match, s, p, number)) end
    if kind == 3 then
        local ok, iterator = pcall(string.gmatch, s, p)
        if not ok then return show(ok, iterator) end
        local out = {}
        for i = 1, 70 do
            local step = show(pcall(iterator))
            out[#out + 1] = step
            if step == "ok" or step:sub(1, 5) == "error" then break end
        end
        return table.concat(out, "|")
    end
    local replacement = kind == 4 and replacements[pick % #replacements + 1] or
                        kind == 5 and lookup or call
    return show(pcall(string.gsub, s, p, replacement, number))
end
)lua";

std::string Probe(lua_State* state, int kind, int pick, std::string_view subject,
                  std::string_view pattern, int number) {
    lua_getglobal(state, "Probe");
    lua_pushinteger(state, kind);
    lua_pushinteger(state, pick);
    lua_pushlstring(state, subject.data(), subject.size());
    lua_pushlstring(state, pattern.data(), pattern.size());
    if (number == 0)
        lua_pushnil(state);
    else
        lua_pushinteger(state, number);
    std::string result;
    if (lua_pcall(state, 5, 1, 0) == 0) {
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        result.assign(text, length);
    } else {
        result = std::string("probe failed: ") + lua_tostring(state, -1);
    }
    lua_pop(state, 1);
    return result;
}

lua_State* StockState() {
    static lua_State* const state = [] {
        lua_State* made = luaL_newstate();
        luaL_openlibs(made);
        if (luaL_dostring(made, ProbeScript) != 0) std::abort();
        return made;
    }();
    return state;
}

LuaManager& Host() {
    static LuaManager* const host = [] {
        ScriptLimits limits;
        limits.instructionBudget = OursBudget;
        auto* made = new LuaManager(limits);
        if (!made->RunChunk(ProbeScript, "probe")) std::abort();
        return made;
    }();
    return *host;
}

// The long pattern over the long subject, offset by offset as find does: the steps stay within
// the budget and a chunk, and the nesting within its cap.
void CheckBounds(std::string_view subject, std::string_view pattern) {
    std::string longPattern;
    while (!pattern.empty() && longPattern.size() + pattern.size() <= LongPattern)
        longPattern += pattern;
    std::string longSubject;
    while (!subject.empty() && longSubject.size() + subject.size() <= LongSubject)
        longSubject += subject;
    ScriptLimits limits;
    limits.instructionBudget = BoundsBudget;
    ScriptBounds bounds(limits);
    ScriptRun run(bounds);
    PatternMatcher matcher(longSubject, longPattern, &bounds);
    matcher.TakeAnchor();
    for (size_t at = 0; at <= longSubject.size() && !matcher.Failed(); ++at) matcher.MatchAt(at);
    matcher.Flush();
    if (matcher.GetSteps() > BoundsBudget + 2 * PatternMatcher::ChargeChunk) std::abort();
    if (matcher.GetDeepest() > PatternMatcher::MaxDepth) std::abort();
    if (matcher.GetFailure() == PatternMatcher::Failure::BudgetSpent && !bounds.BudgetSpent())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int call = data[0] & ~MappedBit;
    const int kind = call % CallKinds;
    const int pick = call / CallKinds;
    const int number = static_cast<int8_t>(data[1] - '0');
    const size_t patternLength =
        std::min<size_t>(uint8_t(data[2] - 'a') % (MaxPattern + 1), size - 3);
    std::string pattern(reinterpret_cast<const char*>(data) + 3, patternLength);
    std::string subject(reinterpret_cast<const char*>(data) + 3 + patternLength,
                        std::min(size - 3 - patternLength, MaxSubject));
    if (data[0] & MappedBit) {
        for (char& c : pattern) c = PatternBytes[uint8_t(c) % PatternBytes.size()];
        for (char& c : subject) c = SubjectBytes[uint8_t(c) % SubjectBytes.size()];
    }

    LuaManager& host = Host();
    std::string ours;
    {
        ScriptRun run(host.GetBounds());
        ours = Probe(host.GetState(), kind, pick, subject, pattern, number);
    }
    lua_settop(host.GetState(), 0);
    if (!host.GetBounds().BudgetSpent()) {
        const std::string stock = Probe(StockState(), kind, pick, subject, pattern, number);
        if (ours != stock) {
            fprintf(stderr, "ours:  %s\nstock: %s\n", ours.c_str(), stock.c_str());
            std::abort();
        }
    }
    lua_gc(StockState(), LUA_GCSTEP, 0);
    CheckBounds(subject, pattern);
    EndFuzzInput();
    return 0;
}
